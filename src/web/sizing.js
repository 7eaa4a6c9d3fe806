// The screen sized to the window: the page's measures handed to fit.js,
// whose line height the screen then takes.
var kalSizing = (function () {
  var body = document.body;
  var root = document.documentElement;
  var terminal = document.getElementById('terminal');
  var touch = document.getElementById('touch');
  var header = document.querySelector('header');
  var footer = document.querySelector('footer');
  // What of the page is seen: a phone's own keyboard covers the lower part
  // of the window, and only this viewport shrinks for it.
  var seen = window.visualViewport;
  var seenHeight = 0;
  // The pixel ratio at 100 %: zoomed in from there, opened so or zoomed
  // since, the screen grows past the window, as zoom does to any page.
  var ratio = window.devicePixelRatio || 1, unzoomed = 0;

  function fit() {
    // The window's size, which tells the zoom, may come a moment after
    // the page's scripts run (then the page's load fits again).
    if (!unzoomed && window.outerWidth) unzoomed = ratio / kalFit.openingZoom(window.outerWidth, window.innerWidth, ratio);
    // Pinching enlarges the page without taking room from it: the seen
    // height, scaled back, is the window's unless a keyboard covers some.
    seenHeight = seen ? seen.height * seen.scale : Infinity;
    kalScreen.setLineHeight(kalFit.PROBE);
    var zoom = unzoomed ? (window.devicePixelRatio || 1) / unzoomed : 1;
    var full = !!document.fullscreenElement;
    kalScreen.size(kalFit.lineHeight({
      screen: { width: terminal.offsetWidth, height: terminal.offsetHeight },
      // The layout viewport's size: a phone's browser widens innerWidth to
      // show a screen that overflows, such as the probe's.
      view: { width: root.clientWidth, height: Math.min(root.clientHeight, seenHeight) },
      zoom: zoom,
      header: header.offsetHeight,
      footer: footer.offsetHeight,
      keys: body.dataset['touch'],
      keysWidth: touch.offsetWidth,
      keysHeight: touch.offsetHeight,
      full: full,
    }), zoom > 1, full);
  }

  function onSeen() {
    if (seen.height * seen.scale !== seenHeight) fit();
  }

  function setUp() {
    window.addEventListener('resize', fit);
    window.addEventListener('load', fit);
    if (seen) {
      seen.addEventListener('resize', onSeen);
      seen.addEventListener('scroll', onSeen);
    }
    fit();
  }

  return { setUp: setUp, fit: fit };
})();
