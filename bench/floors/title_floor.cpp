// The floor for the start time: a small ncurses program that sets up the
// terminal as a full-screen game does, paints the title screen it is given
// and waits for a key. The benchmark times it from exec to the complete
// title screen, as it times the program.
//
//   title_floor ROW...   (the screen's rows from the top, at most 25)
#include <curses.h>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 26) {
    fprintf(stderr, "usage: title_floor ROW...  (1 to 25 rows)\n");
    return 2;
  }
  initscr();
  raw();
  noecho();
  nonl();
  for (int row = 0; row + 1 < argc; ++row) mvaddstr(row, 0, argv[row + 1]);
  refresh();
  getch();
  endwin();
  return 0;
}
