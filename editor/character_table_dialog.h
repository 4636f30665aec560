// The character table: a read-only table of the 256 character codes, each cell the character,
// " = " and its code, opened from the Programming page's Options menu and kept once made.
#pragma once

#include <QDialog>

class QTableWidget;

namespace tamrie {

class TCharacterTableForm : public QDialog {
public:
    explicit TCharacterTableForm(QWidget *parent = nullptr);
    // Fills the table and shows the window (not modal).
    void ShowTable();
    QTableWidget *Grid = nullptr;
};

// The one character table of the program, made on first use.
TCharacterTableForm &CharacterTableForm();
bool CharacterTableFormExists();

} // namespace tamrie
