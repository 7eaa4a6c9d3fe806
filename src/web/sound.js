// The bell, through Web Audio, and the Sound switch that silences it,
// kept for the next visit and followed by the page's other tabs.
var kalSound = (function () {
  var MUTE_SETTING = 'kalventoriumsplendax.muted';
  // The bell's tone, shorter than the 100 ms the console waits after it so
  // that a run of bells is heard as a run; the sound stops this much later.
  var TONE_S = 0.07;
  var QUIET_AFTER_S = 0.5;
  var muteSwitch = document.getElementById('mute');
  var audio = null;
  // changing: false, or the resume or suspend still unsettled.
  // keyed: a key has come, so that a context made now may run.
  // ran: the context has run, so that it has a sound device.
  var wanted = false, changing = false, quietTimer = 0, keyed = false, ran = false;

  // `switched` runs after the player has changed the switch.
  function setUp(switched) {
    muteSwitch.checked = readMuted();
    muteSwitch.addEventListener('change', function () {
      writeMuted(muteSwitch.checked);
      switched();
    });
    // Another tab of the page changed the switch.
    window.addEventListener('storage', function (event) {
      if (event.key === MUTE_SETTING) muteSwitch.checked = event.newValue === '1';
    });
  }

  function readMuted() {
    try { return window.localStorage.getItem(MUTE_SETTING) === '1'; } catch (e) { return false; }
  }
  function writeMuted(muted) {
    try { window.localStorage.setItem(MUTE_SETTING, muted ? '1' : '0'); } catch (e) { /* not kept */ }
  }

  function bell() {
    if (muteSwitch.checked) return;
    if (!audio && keyed) open();
    if (!audio) return;
    // The tone is set at the context's clock; if it waits for the context
    // to run again, it sounds as soon as it does.
    var at = audio.currentTime;
    var tone = audio.createOscillator();
    var volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    volume.gain.setValueAtTime(0.06, at);
    volume.gain.setValueAtTime(0, at + TONE_S);
    tone.connect(volume);
    volume.connect(audio.destination);
    tone.start(at);
    tone.stop(at + TONE_S + 0.01);
    want(true);
    quietLater();
  }

  // Browsers let sound start only after a gesture of the player's: the
  // context is made at the first key (and made again after close, at the
  // next key or bell), then kept suspended but while a tone rings, as a
  // running context costs the processor even when silent.
  function keyCame() {
    keyed = true;
    open();
  }

  function open() {
    if (audio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { audio = new Context(); } catch (e) { return; }
    wanted = ran = audio.state === 'running';
    var context = audio;
    audio.onstatechange = function () { if (context.state === 'running') ran = true; };
    quietLater();
  }

  function quietLater() {
    clearTimeout(quietTimer);
    quietTimer = setTimeout(function () { want(false); }, (TONE_S + QUIET_AFTER_S) * 1000);
  }

  function want(on) {
    wanted = on;
    if (!audio) return;
    if (!on && audio.state !== 'running' && (changing === 'resuming' || !ran)) close();
    else settle();
  }

  // One resume or suspend at a time, each settled before the next: where
  // the context never leaves "suspended" (no sound device) its resume
  // waits forever, and a refusal is only a tone not heard.
  function settle() {
    if (changing || audio.state === 'closed' || (audio.state === 'running') === wanted) return;
    var target = wanted;
    var context = audio;
    var change;
    try {
      change = target ? audio.resume() : audio.suspend();
    } catch (e) {
      return;
    }
    changing = target ? 'resuming' : 'suspending';
    var done = function () {
      if (audio !== context) return;
      changing = false;
      if (wanted !== target) settle();
    };
    Promise.resolve(change).then(done, done);
  }

  // A context still waiting to run when the tones are over, or one made at
  // a key that has not run by the time the sound would be quiet, has found
  // no sound device, and an audio graph that never runs may still keep the
  // browser busy on a clock of its own (Firefox does). It is closed, and
  // the next key or bell makes a new one, which tries the device again.
  function close() {
    var context = audio;
    audio = null;
    changing = false;
    try {
      Promise.resolve(context.close()).then(null, function () {});
    } catch (e) {
      // closed already
    }
  }

  return { setUp: setUp, bell: bell, keyCame: keyCame };
})();
