// What a screen reader is told after the program has drawn: the rows it
// wrote, in words, those written again with the text they had included.
// A row's padding and the asterisk frame at its ends are not said, nor
// rows of nothing else. Words that come back on a row as they were said
// (the menu's blinking prompt, the play-again question) are not said
// again, but a row written again as it stands once a key was typed since
// (an answer given twice); what the player's own keys echo in the line
// editor is left to the reader's own key echo.
//
// What was heard is a memory: { looked, said, keyed }, each row's text when
// last looked at, each row's words said since the last news, and whether a
// key was typed since then that did more than echo. Rows are counted from 0 here, as the arrays are.
var kalSpeech = (function () {
  function wordsOf(text) {
    var words = text.replace(/^\s*\*\*(?=\s|$)/, '').replace(/(^|\s)\*\*\s*$/, '').replace(/\s+/g, ' ');
    return /^[\s*]*$/.test(words) ? '' : words.trim();
  }

  // A memory of the screen `rows` as they stand, nothing said yet.
  function remember(rows) {
    return { looked: rows.slice(), said: [], keyed: false };
  }

  // The row changed only next to the cursor, by no more characters than
  // keys were typed: the echo of those keys.
  function isEcho(before, text, column, typed) {
    var change = kalRowChange.stretch(before, text);
    var at = column - 1;
    return change.newEnd - change.start <= typed && change.start <= at && change.newEnd >= at - typed;
  }

  // What to say once the rows `written` have been drawn (written[r] is row
  // r's text now; rows not written are missing), `typed` keys were typed
  // since the last look and the cursor stands at `cursor` ({ row, column },
  // from 1): { say, memory }, say being '' when nothing is news.
  //
  // The line editor writes its row again at every key, a cursor key too:
  // keys typed and no row written but the cursor's are that echo, the row
  // unchanged or changed as isEcho says; an answer writes other rows, or
  // moves the cursor off its row.
  function look(memory, written, cursor, typed) {
    var looked = memory.looked.slice(), said = memory.said.slice();
    var redraw = typed > 0, news = [], echoes = [], r;
    for (r = 0; r < written.length; ++r) if (written[r] !== undefined && r + 1 !== cursor.row) redraw = false;
    var keyed = memory.keyed || (typed > 0 && !redraw);
    for (r = 0; r < written.length; ++r) {
      var text = written[r];
      if (text === undefined) continue;
      var before = looked[r], words = wordsOf(text);
      looked[r] = text;
      if (!words) continue;
      if (redraw && (text === before || isEcho(before, text, cursor.column, typed))) echoes.push([r, words]);
      else if (words !== said[r] || (text === before && keyed)) news.push([r, words]);
    }
    var lines = [];
    if (news.length > 0) {
      said = [];
      keyed = false;
      for (var i = 0; i < news.length; ++i) {
        said[news[i][0]] = news[i][1];
        lines.push(news[i][1]);
      }
    }
    for (var e = 0; e < echoes.length; ++e) said[echoes[e][0]] = echoes[e][1];
    return { say: lines.join('\n'), memory: { looked: looked, said: said, keyed: keyed } };
  }

  // Whether the rows written say anything not said.
  function hasNews(memory, written, cursor, typed) {
    return look(memory, written, cursor, typed).say !== '';
  }

  // The whole screen once more, as Alt+R asks.
  function wholeScreen(rows) {
    var lines = [];
    for (var r = 0; r < rows.length; ++r) {
      var words = wordsOf(rows[r]);
      if (words) lines.push(words);
    }
    return lines.join('\n');
  }

  return { wordsOf: wordsOf, remember: remember, hasNews: hasNews, look: look, wholeScreen: wholeScreen };
})();
