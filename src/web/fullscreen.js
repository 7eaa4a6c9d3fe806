// Full screen where the browser offers it: the whole page, so that the
// on-screen keys come along, without the browser's bars, the header or the
// help; a phone held sideways where the browser lets a page lock that. The
// browser's own way out (Escape, a swipe) restores the page as the key does.
var kalFullScreen = (function () {
  var root = document.documentElement;

  // `key` asks for full screen and leaves it; `handBack()` gives the keys
  // back to the screen after a press, `fit()` fits the screen to the room.
  function setUp(key, handBack, fit) {
    if (!root.requestFullscreen || !document.fullscreenEnabled) {
      key.hidden = true;
      return;
    }
    key.addEventListener('click', function () {
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      else root.requestFullscreen().then(function () {
        try {
          screen.orientation.lock('landscape').catch(function () {});
        } catch (e) {
          // No lock here: the device stays as the player holds it.
        }
      }, function () {});
      handBack();
    });
    document.addEventListener('fullscreenchange', function () {
      key.setAttribute('aria-pressed', String(!!document.fullscreenElement));
      fit();
    });
  }

  return { setUp: setUp };
})();
