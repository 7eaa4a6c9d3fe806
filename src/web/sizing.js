// The screen sized to the window: the page's measures handed to fit.js,
// whose line height the screen then takes.
var kalSizing = (function () {
  var body = document.body;
  var terminal = document.getElementById('terminal');
  var touch = document.getElementById('touch');
  var header = document.querySelector('header');
  var footer = document.querySelector('footer');
  // The zoom the page opened at: zooming in from there enlarges the screen
  // past the window, as zoom does to any page, instead of fitting it again.
  var openingRatio = window.devicePixelRatio || 1;

  function fit() {
    kalScreen.setLineHeight(kalFit.PROBE);
    kalScreen.size(kalFit.lineHeight({
      screen: { width: terminal.offsetWidth, height: terminal.offsetHeight },
      // The layout viewport's size: a phone's browser widens innerWidth to
      // show a screen that overflows, such as the probe's.
      view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
      zoom: (window.devicePixelRatio || 1) / openingRatio,
      header: header.offsetHeight,
      footer: footer.offsetHeight,
      keys: body.dataset['touch'],
      keysWidth: touch.offsetWidth,
      keysHeight: touch.offsetHeight,
    }));
  }

  function setUp() {
    window.addEventListener('resize', fit);
    fit();
  }

  return { setUp: setUp, fit: fit };
})();
