// The on-screen keys of the page on a touch screen, found as a player's
// assistive tools find them: by role and name.
'use strict';

const touchKey = (page, name) => page.getByRole('button', { name, exact: true });

// Taps the key named `name` ("7", "Q", "Enter" ...), switching to the
// other panel first when the shown one does not have it; returns the
// number of taps, 1 or 2.
async function tapKey(page, name) {
  const wanted = touchKey(page, name);
  const switched = !(await wanted.isVisible());
  if (switched) await touchKey(page, /^[A-Z]$/.test(name) ? 'ABC' : '123').tap();
  await wanted.tap();
  return switched ? 2 : 1;
}

module.exports = { touchKey, tapKey };
