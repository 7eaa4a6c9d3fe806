// The on-screen keys for a touch screen: a keypad, the letters and the
// editing keys, each typing through the page's one key path.
var kalTouch = (function () {
  return {};
})();
