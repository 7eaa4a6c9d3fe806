// The keys typed while the program loads, before its first screen: they
// wait here, and go to the program all at once before its first look at
// the keyboard.
var kalEarlyKeys = (function () {
  var BREAK = 3;
  // As many as the program's own queue holds and one more, whose drop then
  // rings the program's bell, as a key into a full queue does later.
  var SIZE = 16;

  // The queue once `codes` are typed after the keys in `queue`. Ctrl+C
  // drops what was typed before it, as the program's queue does.
  function add(queue, codes) {
    var kept = queue.slice();
    for (var i = 0; i < codes.length; ++i) {
      if (codes[i] === BREAK) kept = [];
      if (kept.length < SIZE) kept.push(codes[i]);
    }
    return kept;
  }

  return { SIZE: SIZE, add: add };
})();
