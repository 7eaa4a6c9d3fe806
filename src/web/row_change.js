// The stretch of a row that a change rewrites: all between what the row
// keeps at its start and what it keeps at its end.
var kalRowChange = (function () {
  // { start, oldEnd, newEnd }: `before` from start to oldEnd becomes
  // `after` from start to newEnd; null when the two are the same.
  function stretch(before, after) {
    var start = 0, oldEnd = before.length, newEnd = after.length;
    while (start < oldEnd && start < newEnd && before.charCodeAt(start) === after.charCodeAt(start)) ++start;
    while (oldEnd > start && newEnd > start && before.charCodeAt(oldEnd - 1) === after.charCodeAt(newEnd - 1)) {
      --oldEnd;
      --newEnd;
    }
    if (start === oldEnd && start === newEnd) return null;
    return { start: start, oldEnd: oldEnd, newEnd: newEnd };
  }

  return { stretch: stretch };
})();
