// The program's run as the page follows it: its waits for a key or to the
// end of a pause, its end, said below the screen (or by the on-screen
// keys), and its fresh start.
var kalRun = (function () {
  var body = document.body;
  var away = document.getElementById('away');
  var endLine = document.getElementById('end');
  // The program's current wait: how to wake it, and whether a key does
  // (a key wait) or only Ctrl+C (a pause).
  var waiter = null;
  var restart = null;  // wakes the ended program for a new start

  function setUp() {
    window.addEventListener('blur', function () { away.hidden = !running(); });
    window.addEventListener('focus', function () { away.hidden = true; });
    body.dataset['state'] = 'running';
  }

  function running() { return body.dataset['state'] === 'running'; }
  function state() { return body.dataset['state']; }

  function waitKey(wakeUp) {
    waiter = { wake: wakeUp, byKey: true };
  }

  function sleep(ms, wakeUp) {
    var timer = setTimeout(function () {
      waiter = null;
      wakeUp();
    }, ms);
    waiter = { wake: function () { clearTimeout(timer); wakeUp(); }, byKey: false };
  }

  // Keys have come; Ctrl+C among them if `byBreak`.
  function wake(byBreak) {
    if (waiter && (waiter.byKey || byBreak)) {
      var current = waiter;
      waiter = null;
      current.wake();
    }
  }

  function stop(status, line) {
    waiter = null;
    body.dataset['state'] = 'ended';
    body.dataset['exitStatus'] = status;
    away.hidden = true;
    endLine.textContent = line;
  }

  // Whether the Ctrl+C that ends the program came from the on-screen End.
  var byEnd = false;
  function endTapped() { byEnd = true; }

  // Said in the player's words: the key that ended it, and a tap where the
  // on-screen keys show.
  function ended(status, wakeUp) {
    restart = wakeUp;
    stop(status, 'The program has ended' + (status === 130 ? (byEnd ? ' by End' : ' by Ctrl+C') : '') + '. ' +
      (body.dataset['touch'] ? 'Tap' : 'Press') + ' Enter to play again.');
  }

  // A fatal fault of the page itself (not the program's own fatal error,
  // which ends like any other end): no restart can mend it.
  function crashed(what) {
    restart = null;
    stop('crashed', 'The program has stopped on an internal error (' + what + '). Reload the page to start again.');
  }

  function restartable() { return restart !== null; }

  // Enter after the end: the page says the program runs again, and the
  // ended program is woken for its new start by the function returned.
  function startAgain() {
    var again = restart;
    restart = waiter = null;
    byEnd = false;
    body.dataset['state'] = 'running';
    delete body.dataset['exitStatus'];
    endLine.textContent = '';
    return again;
  }

  return {
    setUp: setUp, running: running, state: state, waitKey: waitKey, sleep: sleep, wake: wake,
    ended: ended, endTapped: endTapped, crashed: crashed, restartable: restartable, startAgain: startAgain,
  };
})();
