// The one place where the program shows message boxes, modal windows and links.
// Tests install a handler that answers questions, records which text-table line
// was shown and drives modal windows without an event loop of their own.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QDialog;
class QMessageBox;
class QWidget;

namespace UComon {

struct File_Problem;

enum class Msg_Kind { Error, Warning, Information, Confirmation };

struct Shown_Message {
    Msg_Kind kind;
    int line;     // text-table line, -1 when the text is not a single line
    QString text; // the text as shown
};

// Text-table lines of the standard message-box buttons.
inline constexpr int Button_Yes_Line = 920;
inline constexpr int Button_No_Line = 921;
inline constexpr int Button_OK_Line = 922;
inline constexpr int Button_Cancel_Line = 923;

// Gives the box's Yes, No, OK and Cancel buttons their texts in the chosen
// language (every message box of the program goes through this).
void Set_Button_Texts(QMessageBox& box);

// Shows line `line` of the text table. Confirmation returns true for Yes.
bool Show_Message(Msg_Kind kind, int line);
// Shows a text made from table lines (for example with "%d" filled or a file name
// appended); `line` names the main line for tests.
bool Show_Message_Text(Msg_Kind kind, const QString& text, int line = -1);

inline void Error_Message(int line) { Show_Message(Msg_Kind::Error, line); }

// Shows a file that cannot be read, saved or used: its line, the file and the reason,
// in the language of the moment (tests see the problem's line).
void Show_File_Problem(const File_Problem& problem, Msg_Kind kind = Msg_Kind::Error);
inline bool Confirm_Message(int line) { return Show_Message(Msg_Kind::Confirmation, line); }

// Shows a dialog modally and returns its result (QDialog::Accepted / Rejected).
int Show_Modal(QDialog* dialog);

// Line of the message for a local file that no program could be started to show.
inline constexpr int File_Open_Failed_Line = 992;

// Opens a web address in the user's browser, or a local file in the program that shows
// its kind; when none can be started, says so (line 51 and the address, or
// File_Open_Failed_Line and the file). False when that is known at once; on Linux, where
// xdg-open finds the browser, a failure it reports later is said when it comes.
bool Open_Url(const QUrl& url);

// Seams for tests. A message handler returns the answer to a question (true = Yes);
// a modal handler plays the user inside the dialog and returns its result; a url
// handler receives the address instead of the browser and returns whether it opened.
using Message_Handler = std::function<bool(const Shown_Message&)>;
using Modal_Handler = std::function<int(QDialog*)>;
using Url_Handler = std::function<bool(const QUrl&)>;
void Set_Message_Handler(Message_Handler h);
void Set_Modal_Handler(Modal_Handler h);
void Set_Url_Handler(Url_Handler h);

// The parent of message boxes (the active modal window, else the main window).
void Set_Main_Window(QWidget* w);

} // namespace UComon
