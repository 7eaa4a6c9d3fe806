// What a screen reader is told, through the page's live region: the words
// speech.js chooses, once the screen is still.
var kalReader = (function () {
  // The screen is still for this long before the reader is told what
  // changed, so that a burst of drawing is said once, as it ends.
  var SPEAK_AFTER_MS = 150;
  var spoken = document.getElementById('spoken');
  var memory = null;
  var written = [];  // the rows written since the last look, by number from 0
  var typed = 0;     // keys the program was given since then
  var timer = 0;

  // What stands on the screen now is taken as heard.
  function forget() {
    clearTimeout(timer);
    timer = 0;
    memory = kalSpeech.remember(kalScreen.rows());
    written = [];
    typed = 0;
  }

  function rowWritten(row, text) { written[row - 1] = text; }

  function keysTyped(count) { typed += count; }

  // A drawing with nothing new in it is looked at at once, saying nothing,
  // touching nothing and setting no timer, so that the menu's blinking
  // prompt costs no timer a blink; anything else waits until the screen is
  // still.
  function lookLater() {
    if (!timer && !kalSpeech.hasNews(memory, written, kalScreen.cursorAt(), typed)) {
      look();
      return;
    }
    clearTimeout(timer);
    timer = setTimeout(look, SPEAK_AFTER_MS);
  }

  function look() {
    timer = 0;
    var heard = kalSpeech.look(memory, written, kalScreen.cursorAt(), typed);
    memory = heard.memory;
    written = [];
    typed = 0;
    if (heard.say) say(heard.say);
  }

  // Alt+R: the whole screen once more.
  function readScreen() { say(kalSpeech.wholeScreen(kalScreen.rows())); }

  function say(text) { spoken.textContent = text; }

  return { forget: forget, rowWritten: rowWritten, keysTyped: keysTyped, lookLater: lookLater, readScreen: readScreen };
})();
