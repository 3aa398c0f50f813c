/*
 * Shows the session in the terminal and lets the user move through it with keys. Run is the one
 * loop: it waits for a key until the next tick is due, handles the key, ticks if it is time, and
 * draws the whole screen again. View decides which function draws and which one gets the keys.
 * Selected holds a task number, not a row, so the selection stays on its task when other rows
 * appear. The session must have been started before, as the first drawing comes ahead of the first
 * tick.
 */
#include "TopScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ncurses.h>

#include "RowTexts.h"

namespace {

using TClock = std::chrono::steady_clock;
constexpr int EscapeKey = 27;
constexpr int TabKey = '\t';
// How long ncurses waits after an Esc byte to tell the key alone from the start of a key sequence.
constexpr int EscapeDelayMs = 25;

// One colour pair per row colour, numbered after the enum.
constexpr short PairOf(TRowColour colour)
{
    // Pair 0 is the terminal's default and cannot be set with init_pair, hence the 1 added.
    return static_cast<short>(static_cast<int>(colour) + 1);
}

void StartColours()
{
    if (!has_colors())
        return;
    start_color();
    // Lets -1 stand for the terminal's own foreground or background in the pairs below.
    use_default_colors();
    init_pair(PairOf(TRowColour::Inactive), -1, -1);
    init_pair(PairOf(TRowColour::Active), COLOR_GREEN, -1);
    init_pair(PairOf(TRowColour::Frozen), COLOR_YELLOW, -1);
    init_pair(PairOf(TRowColour::Calling), COLOR_YELLOW, -1);
    init_pair(PairOf(TRowColour::Session), COLOR_GREEN, -1);
    init_pair(PairOf(TRowColour::Program), COLOR_BLUE, -1);
}

int RowAttributes(TRowColour colour)
{
    // Bold also tells apart rows that share a colour: Calling from Frozen in yellow, Session from
    // Active in green.
    const int bold = colour == TRowColour::Calling || colour == TRowColour::Session || colour == TRowColour::Program
                         ? A_BOLD
                         : 0;
    const int dim = colour == TRowColour::Inactive ? A_DIM : 0;
    return static_cast<int>(COLOR_PAIR(PairOf(colour))) | bold | dim;
}

bool IsEnter(int key)
{
    // With nonl() the Enter key arrives as '\r'; KEY_ENTER is the one that keypad mode reports.
    return key == '\n' || key == '\r' || key == KEY_ENTER;
}

const std::vector<std::string>& KeyLines()
{
    static const std::vector<std::string> lines{
        "Up, Down, j, k   select a task",
        "PgUp, PgDn       a screen up or down",
        "Enter            the selected task's log (newest 200 lines since tbtop started)",
        "h                the mail history (Tab: inbound or outbound)",
        "Esc              back to the tasks",
        "p                pause or resume reading",
        "?                this list",
        "q                quit",
    };
    return lines;
}

} // namespace

TTopScreen::TTopScreen(TTopSession& session, const TTopOptions& options, const std::string& historyFolder,
                       const TDateTimeFormatter& formatter)
    : Session(session), Options(options), Formatter(formatter), History(historyFolder, formatter)
{
    const auto shown = Session.Table().Shown(Options.All);
    Selected = shown.empty() ? 0 : shown.front();
}

int TTopScreen::Run(const std::atomic<bool>& stop)
{
    // initscr comes first because stdscr and the other ncurses calls need it.
    initscr();
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(EscapeDelayMs);
    StartColours();
    auto next = TClock::now() + TickInterval;
    Draw();
    while (!Quit && !stop && !ReadFailed) {
        // A negative timeout would make getch block until a key comes, so an overdue tick is held
        // at 0, which only polls.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - TClock::now()).count();
        timeout(static_cast<int>(std::max<long long>(wait, 0)));
        const int key = getch();
        // ERR means that no key came in time; the loop still goes on to the tick and to `stop`.
        if (key != ERR)
            HandleKey(key);
        if (TClock::now() >= next) {
            // Late ticks are dropped, not made up for: if one due at 1000 ms is handled at 1800
            // ms, the next is due at 1800, not at 1500.
            next = std::max(next + TickInterval, TClock::now());
            Tick();
        }
        Draw();
    }
    // The terminal is restored before the error is printed, so that the line stays visible on the
    // normal screen.
    endwin();
    if (ReadFailed) {
        std::fprintf(stderr, "%s\n", Session.ReadError().c_str());
        return 1;
    }
    return 0;
}

// A pause also stops the clock in the header, since Session.Now() moves only with a tick. The
// history is looked at only while it is shown.
void TTopScreen::Tick()
{
    if (Paused)
        return;
    ReadFailed = !Session.Tick();
    if (View == TView::History)
        History.Look();
}

// Quit, pause, the key list and Esc work in every view and are taken first; what is left goes to
// the view that is open.
void TTopScreen::HandleKey(int key)
{
    if (key == 'q' || key == 'Q') {
        Quit = true;
        return;
    }
    if (key == 'p' || key == 'P') {
        Paused = !Paused;
        return;
    }
    if (key == '?') {
        View = TView::Keys;
        return;
    }
    if (key == EscapeKey) {
        View = TView::Table;
        return;
    }
    if (View == TView::Table)
        TableKey(key);
    else if (View == TView::History && key == TabKey) {
        History.SwitchDirection();
        History.Look();
        // The other direction starts at its newest line.
        ScrollBack = 0;
    } else
        ScrollKey(key);
}

void TTopScreen::TableKey(int key)
{
    // The lines left under the header, the column titles and above the footer: 21 of 24, as many
    // tasks as DrawTable shows.
    const int page = std::max(LINES - 3, 1);
    if (key == KEY_UP || key == 'k')
        MoveSelection(-1);
    else if (key == KEY_DOWN || key == 'j')
        MoveSelection(1);
    else if (key == KEY_PPAGE)
        MoveSelection(-page);
    else if (key == KEY_NPAGE)
        MoveSelection(page);
    else if (IsEnter(key))
        View = TView::Log;
    else if (key == 'h' || key == 'H') {
        View = TView::History;
        History.Look();
    }
    // Enter and h pass here too, so a log or history opened from the table starts at its newest
    // line.
    ScrollBack = 0;
}

// Up goes back to older lines, as in a pager whose newest line is at the bottom.
void TTopScreen::ScrollKey(int key)
{
    // On 24 lines this is 20, one less than the 21 lines that the log and the key list show.
    const int page = std::max(LINES - 4, 1);
    if (key == KEY_UP || key == 'k')
        ++ScrollBack;
    else if (key == KEY_DOWN || key == 'j')
        --ScrollBack;
    else if (key == KEY_PPAGE)
        ScrollBack += page;
    else if (key == KEY_NPAGE)
        ScrollBack -= page;
    // Only the lower end is held here; DrawLines holds the upper one, as it knows the number of
    // lines.
    ScrollBack = std::max(ScrollBack, 0);
}

// Moves by rows among the shown tasks, which must be in ascending order for the search. With 3, 7
// and 12 shown and 7 selected, a step of 1 or a whole page down both end at 12.
void TTopScreen::MoveSelection(int by)
{
    const auto shown = Session.Table().Shown(Options.All);
    if (shown.empty())
        return;
    const auto at = std::lower_bound(shown.begin(), shown.end(), Selected) - shown.begin();
    const auto target = std::clamp<long>(at + by, 0, static_cast<long>(shown.size()) - 1);
    Selected = shown[static_cast<std::size_t>(target)];
}

void TTopScreen::Draw()
{
    erase();
    const TTickTime& now = Session.Now();
    PutLine(0, HeaderLine(static_cast<std::size_t>(COLS), Session.FileName(), Formatter.LongTime(now.Local),
                          Session.Table().Indicators(), Session.Table().Counts()));
    const int rows = LINES - 2;
    if (View == TView::Table)
        DrawTable(1, rows);
    else if (View == TView::Log)
        DrawLog(1, rows);
    else if (View == TView::History)
        DrawHistory(1, rows);
    else
        DrawKeys(1, rows);
    DrawFooter(LINES - 1);
    refresh();
}

void TTopScreen::DrawTable(int top, int rows)
{
    const auto columns = ScreenColumns(static_cast<std::size_t>(COLS));
    // Titles and rows are built by the same function, so their columns line up.
    const auto line = [&columns](const auto& cellText) {
        std::string text;
        for (const TColumnWidth& column : columns)
            text += (text.empty() ? "" : " ") + FitText(cellText(column.Column), column.Width);
        return text;
    };
    PutLine(top, line(RowColumnTitle), A_REVERSE);
    const auto shown = Session.Table().Shown(Options.All);
    const int body = std::max(rows - 1, 1);
    if (shown.empty()) {
        PutLine(top + 1, "No task has written its entry yet (--all shows every task).");
        return;
    }
    // A selection before any task was shown moves to the nearest shown task.
    const auto near = std::lower_bound(shown.begin(), shown.end(), Selected);
    Selected = near == shown.end() ? shown.back() : *near;
    const int selected = static_cast<int>(near == shown.end() ? shown.size() - 1 : near - shown.begin());
    // Scrolls just far enough to keep the selection visible. With 21 rows and the selection at
    // index 30, FirstRow may be 10 to 30: 0 becomes 10, 15 stays. As body is at least 1, the lower
    // bound cannot pass the upper.
    FirstRow = std::clamp(FirstRow, std::max(selected - body + 1, 0), selected);
    for (int i = 0; i < body && FirstRow + i < static_cast<int>(shown.size()); ++i) {
        const std::uint16_t task = shown[static_cast<std::size_t>(FirstRow + i)];
        const TTaskRow& row = Session.Table().Row(task);
        const std::string text = line([&](TRowColumn column) {
            return RowCellText(row, Session.Table().Record(task), column, Session.Now().Seconds);
        });
        PutLine(top + 1 + i, text, RowAttributes(row.Colour) | (task == Selected ? A_REVERSE : 0));
    }
}

void TTopScreen::DrawLog(int top, int rows)
{
    const auto& log = Session.Table().Log(Selected);
    PutLine(top, "Task " + std::to_string(Selected) + " log, " + std::to_string(log.size()) + " lines", A_REVERSE);
    DrawLines(std::vector<std::string>(log.begin(), log.end()), top + 1, rows - 1);
}

void TTopScreen::DrawHistory(int top, int rows)
{
    PutLine(top, History.Caption(), A_REVERSE);
    PutLine(top + 1, History.Heading());
    const auto lines = HistoryLines(History.Rows());
    // The first line holds the column titles and stays in place while the others scroll.
    // HistoryLines must answer at least this one line.
    PutLine(top + 2, lines.front(), A_BOLD);
    DrawLines(std::vector<std::string>(lines.begin() + 1, lines.end()), top + 3, rows - 3);
}

void TTopScreen::DrawKeys(int top, int rows)
{
    PutLine(top, "Keys", A_REVERSE);
    DrawLines(KeyLines(), top + 1, rows - 1);
}

// The newest lines at the bottom, ScrollBack lines up from there.
void TTopScreen::DrawLines(const std::vector<std::string>& lines, int top, int rows)
{
    if (rows <= 0)
        return;
    const int count = static_cast<int>(lines.size());
    // The limited value is stored, so that after too many steps up the first step down moves at
    // once. With 200 lines, 21 rows and ScrollBack 5, the lines from index 174 to 194 are shown.
    ScrollBack = std::min(ScrollBack, std::max(count - rows, 0));
    const int first = std::max(count - rows - ScrollBack, 0);
    for (int i = 0; i < rows && first + i < count; ++i)
        PutLine(top + i, lines[static_cast<std::size_t>(first + i)]);
}

void TTopScreen::DrawFooter(int line)
{
    const char* keys = View == TView::Table     ? "j/k select  Enter log  h history  p pause  ? keys  q quit"
                       : View == TView::History ? "Tab inbound/outbound  Up/Down scroll  Esc back  q quit"
                                                : "Up/Down scroll  Esc back  q quit";
    PutLine(line, std::string(Paused ? "PAUSED  " : "") + keys, A_REVERSE);
}

// Lines outside the screen are dropped here, so the drawing functions need not check for a very
// small terminal.
void TTopScreen::PutLine(int line, const std::string& text, int attributes)
{
    if (line < 0 || line >= LINES)
        return;
    attrset(attributes);
    mvaddstr(line, 0, FitText(text, static_cast<std::size_t>(COLS)).c_str());
    attrset(A_NORMAL);
}
