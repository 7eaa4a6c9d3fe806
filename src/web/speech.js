// What a screen reader is told after the program has drawn: the rows that
// changed, in words. A row's padding and the asterisk frame at its ends are
// not said, nor rows of nothing else. Words that come back on a row when
// nothing new was said since (the menu's blinking prompt, the play-again
// question) are not said again, and what the player's own keys echo in the
// line editor is left to the reader's own key echo.
//
// What was heard is a memory: { looked, said }, each row's text when last
// looked at and each row's words said since the last news. Rows are
// counted from 0 here, as the arrays are.
var kalSpeech = (function () {
  function wordsOf(text) {
    var words = text.replace(/^\s*\*\*(?=\s|$)/, '').replace(/(^|\s)\*\*\s*$/, '').replace(/\s+/g, ' ');
    return /^[\s*]*$/.test(words) ? '' : words.trim();
  }

  // A memory of the screen `rows` as they stand, nothing said yet.
  function remember(rows) {
    return { looked: rows.slice(), said: [] };
  }

  // `written` holds the rows written since the last look, by their number:
  // written[r] is row r's text now; rows not written are missing.
  function eachWritten(memory, written, visit) {
    for (var r = 0; r < written.length; ++r) {
      if (written[r] === undefined || written[r] === memory.looked[r]) continue;
      if (visit(r, written[r], wordsOf(written[r]))) return true;
    }
    return false;
  }

  // Whether the rows written say anything not said: a row gone blank, or
  // words that come back as they were said, are no news.
  function hasNews(memory, written) {
    return eachWritten(memory, written, function (r, text, words) { return words !== '' && words !== memory.said[r]; });
  }

  // The row changed only next to the cursor, by no more characters than
  // keys were typed: the echo of those keys.
  function isEcho(before, text, column, typed) {
    var change = kalRowChange.stretch(before, text);
    var at = column - 1;
    return change.newEnd - change.start <= typed && change.start <= at && change.newEnd >= at - typed;
  }

  // What to say once the rows `written` have been drawn, `typed` keys were
  // typed since the last look and the cursor stands at `cursor` ({ row,
  // column }, from 1): { say, memory }, say being '' when nothing is news.
  function look(memory, written, cursor, typed) {
    var looked = memory.looked.slice(), said = memory.said.slice();
    var news = [], echoes = [];
    eachWritten(memory, written, function (r, text, words) {
      looked[r] = text;
      if (!words) return false;
      if (typed > 0 && r + 1 === cursor.row && isEcho(memory.looked[r], text, cursor.column, typed)) echoes.push([r, words]);
      else if (words !== said[r]) news.push([r, words]);
      return false;
    });
    var lines = [];
    if (news.length > 0) {
      said = [];
      for (var i = 0; i < news.length; ++i) {
        said[news[i][0]] = news[i][1];
        lines.push(news[i][1]);
      }
    }
    for (var e = 0; e < echoes.length; ++e) said[echoes[e][0]] = echoes[e][1];
    return { say: lines.join('\n'), memory: { looked: looked, said: said } };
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
