// The page around the program: the calls the program makes (web_platform.cpp)
// and those of the on-screen keys (touch.js), each handed to the part of
// the page whose job it is, and those parts joined to one another.
//
// Names other scripts use (the program's calls, the touch keys, the tests)
// are written as quoted properties, so that the Closure compiler, which
// renames properties, leaves them alone: kalPage['showRow'], ['showCursor'],
// ['bell'], ['waitKey'], ['sleep'], ['ended'], ['crashed'], ['typeKey'],
// ['fit'], ['state'], kalKeys['fromEvent'], ['fromText'], the key's
// ['code'] and ['prevent'], Module['_kal_web_key'], and the dataset keys of
// body (state, exitStatus, touch) and #screen (cursorRow, cursorColumn).
var kalPage = (function () {
  var REFOCUS_MS = 300;
  var terminal = document.getElementById('terminal');

  // Enter after the end: a new run that finds nothing of the last one on
  // the page, neither its rows nor its cursor, as a terminal just cleared.
  function startAgain() {
    var again = kalRun.startAgain();
    kalScreen.clear();
    kalReader.forget();
    again();
  }

  function ended(status, wakeUp) {
    kalRun.ended(status, wakeUp);
    kalScreen.stand();
  }

  function crashed(what) {
    kalRun.crashed(what);
    kalScreen.stand();
  }

  function showRow(row, text) {
    kalKeyboard.beginShowing();
    kalScreen.showRow(row, text);
  }

  kalScreen.setUp({ rowWritten: kalReader.rowWritten, rowsDrawn: kalReader.lookLater });
  kalReader.forget();
  kalKeyboard.setUp({
    given: function (count, byBreak) {
      kalReader.keysTyped(count);
      kalScreen.stir();
      kalRun.wake(byBreak);
    },
    keyCame: kalSound.keyCame,
    running: kalRun.running,
    restartable: kalRun.restartable,
    restart: startAgain,
    readScreen: kalReader.readScreen,
    focusScreen: focusAfresh,
  });
  // The switches hand the keyboard back to the screen, so play goes on.
  kalSound.setUp(focusAfresh);
  kalRun.setUp();
  kalSizing.setUp();
  kalFullScreen.setUp(document.getElementById('full'), focusAfresh, kalSizing.fit);
  kalScreen.blinking(true);
  terminal.focus();
  // A screen reader may take the keys for its own commands once the window
  // was left (Orca in Firefox does), and gives them back to the screen only
  // when the screen is focused anew: after the browser has given the focus
  // back where it was, which would otherwise undo the new focus.
  window.addEventListener('focus', function () {
    setTimeout(function () {
      if (!document.getElementById('touch').contains(document.activeElement)) focusAfresh();
    }, 0);
  });

  // The screen focused as a new focus the reader hears of. One already on
  // it passes for a moment to an entry inside it: Orca takes a focus that
  // comes from the page itself back to the same screen for no news, but an
  // entry in the screen puts it in the mode in which keys go to the page.
  // The focus comes back once the reader has heard of it, unless the player
  // has put it elsewhere meanwhile.
  function focusAfresh() {
    if (document.activeElement !== terminal) return terminal.focus();
    var entry = document.createElement('span');
    entry.setAttribute('role', 'textbox');
    entry.setAttribute('aria-label', 'Game screen');
    entry.tabIndex = -1;
    terminal.appendChild(entry).focus();
    setTimeout(function () {
      if (document.activeElement === entry) terminal.focus();
      entry.remove();
    }, REFOCUS_MS);
  }

  return {
    'showRow': showRow, 'showCursor': kalScreen.showCursor, 'bell': kalSound.bell, 'waitKey': kalRun.waitKey,
    'sleep': kalRun.sleep, 'ended': ended, 'crashed': crashed, 'typeKey': kalKeyboard.typeKey, 'fit': kalSizing.fit,
    'state': kalRun.state,
  };
})();
window['kalPage'] = kalPage;
// The tests reach the program's key entry through Module, which the Closure
// compiler would otherwise rename.
window['Module'] = Module;

Module['onAbort'] = function (what) { kalPage['crashed'](what); };
