// The one typed table of the main window: what each command runs, whether it closes the key
// editor first, and which menu item, tool button or settings button starts it. A command missing
// from the table, or listed out of order, stops the build; a control the window cannot find for
// a binding stops the start-up.
#pragma once

#include "commands.h"
#include "editor/session.h"
#include "editor/sheetsettings.h"

#include <array>
#include <iterator>

namespace cs {

class TfrmPrint30;

// Commands that work on files or open a window close the key editor before they run; the others
// work on the open editor's key.
enum class EditorRule { KeepsEditor, ClosesEditor };

struct CommandBinding {
    Command command;
    EditorRule editor;
    void (EditorSession::*session)() = nullptr;
    void (TfrmPrint30::*window)() = nullptr;
};

struct MenuItem {
    Command command;
    const char* name;
    const char* text;
    bool separatorAfter = false;
};

struct Menu {
    const char* name;
    const char* title;
    const MenuItem* first;
    const MenuItem* last;
};

constexpr MenuItem FileMenu[] = {
    {Command::New, "New1", "新規作成(&N)"},
    {Command::Open, "Open1", "開く(&O)"},
    {Command::Save, "SaveAs1", "名前を付けて保存(&A)", true},
    {Command::SelectSheet, "N4", "電話機シート選択"},
    {Command::SheetList, "N3", "電話機シート一覧設定", true},
    {Command::ImportSheetList, "CsvImport1", "CSVファイル読込…"},
    {Command::ExportSheetList, "CsvExport1", "CSVファイル書出…", true},
    {Command::PrintPosition, "I1", "印刷位置調整(&I)"},
    {Command::Preview, "PrintPreview1", "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {Command::Print, "Print1", "シートの印刷(&P)"},
    {Command::ExportPdf, "PdfExport1", "PDFファイルに出力…", true},
    {Command::Exit, "Exit1", "終了(&X)"},
};
constexpr MenuItem EditMenu[] = {
    {Command::Undo, "Undo1", "元に戻す(&U)"},
    {Command::Redo, "Redo1", "やり直し"},
    {Command::Deselect, "N9", "選択解除(&R)", true},
    {Command::CopyFormat, "N6", "書式コピー"},
    {Command::PasteFormat, "N5", "書式張り付け", true},
    {Command::Copy, "Copy1", "コピー(&C)"},
    {Command::Cut, "Cut1", "切り取り(&T)"},
    {Command::Paste, "N7", "張り付け(&P)", true},
    {Command::CopyAll, "N8", "全コピー"},
    {Command::CutAll, "N10", "全切り取り"},
    {Command::PasteAll, "N11", "全張り付け"},
};
constexpr MenuItem FixedCaptionMenu[] = {{Command::EditFixedCaptions, "N16", "固定文字編集"}};
constexpr MenuItem HelpMenu[] = {
    {Command::Help, "de1", "カードスクライバのヘルプ(&H)", true},
    {Command::Version, "About1", "バージョン情報(&A)"},
};
constexpr Menu Menus[] = {
    {"File1", "ファイル(&F)", std::begin(FileMenu), std::end(FileMenu)},
    {"Edit1", "編集(&E)", std::begin(EditMenu), std::end(EditMenu)},
    {"N15", "固定文字", std::begin(FixedCaptionMenu), std::end(FixedCaptionMenu)},
    {"Help1", "ヘルプ(&H)", std::begin(HelpMenu), std::end(HelpMenu)},
};

struct ToolItem {
    Command command;
    int number;  // the button's name is "ToolButton" and this number; 0 is a separator
    const char* hint;
};

constexpr ToolItem Separator{Command::Count, 0, nullptr};
constexpr ToolItem ToolItems[] = {
    {Command::New, 111, "新規作成"}, {Command::Open, 112, "開く"}, {Command::Save, 113, "保存"},
    {Command::PrintPosition, 131, "印刷位置調整"}, {Command::Preview, 132, "印刷プレビュー"}, {Command::Print, 133, "印刷"},
    Separator,
    {Command::SelectBackground, 311, "背景画像選択"},
    Separator,
    {Command::Redo, 212, "やり直し"},
    {Command::Copy, 221, "コピー"}, {Command::Cut, 222, "切り取り"}, {Command::Paste, 223, "張り付け"},
    {Command::CopyAll, 231, "全コピー"}, {Command::CutAll, 232, "全切り取り"}, {Command::PasteAll, 233, "全張り付け"},
    Separator,
    {Command::KeyBackColor, 411, "オートダイヤルの背景色選択"}, {Command::KeyTextColor, 412, "オートダイヤルの文字色選択"},
    {Command::FontLarger, 421, "文字拡大"}, {Command::FontSmaller, 422, "文字縮小"},
    {Command::Bold, 431, "太字"}, {Command::Italic, 432, "斜体"}, {Command::Underline, 433, "下線"},
    Separator,
    {Command::AlignLeft, 441, "左揃え"}, {Command::AlignCenter, 442, "中央揃え"}, {Command::AlignRight, 443, "右揃え"},
    {Command::LayoutTop, 444, "上揃え"}, {Command::LayoutMiddle, 445, "中央揃え"}, {Command::LayoutBottom, 446, "下揃え"},
    Separator,
    {Command::FixedTextColor, 511, "固定文字の文字色選択"},
    Separator,
};

struct ButtonItem {
    SettingsButton button;
    Command command;
};

constexpr ButtonItem SettingsButtons[] = {
    {SettingsButton::SelectBackground, Command::SelectBackground},
    {SettingsButton::RemoveBackground, Command::RemoveBackground},
    {SettingsButton::KeyBackColor, Command::KeyBackColor},
    {SettingsButton::KeyTextColor, Command::KeyTextColor},
    {SettingsButton::KeyFont, Command::KeyFont},
    {SettingsButton::FixedFont, Command::FixedFont},
    {SettingsButton::FixedTextColor, Command::FixedTextColor},
};

// Every command in the order of the enumeration.
constexpr bool inOrder(const std::array<CommandBinding, CommandCount>& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].command != static_cast<Command>(i))
            return false;
    return true;
}

} // namespace cs
