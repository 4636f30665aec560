// The one-line box in which a running program asks for a value: borderless, over the run window
// at the output cursor, closed by Enter, Esc, a click on the run window or the end of the run.
#pragma once

#include <QWidget>

#include "interpreter/value_box_entry.h"

class QLineEdit;

namespace tamrie {

class TValueEntryForm : public QWidget, public TValueEntryService {
public:
    explicit TValueEntryForm(QWidget *runWindow);
    ~TValueEntryForm() override;

    bool Execute(const TValueEntryRequest &request, TValueEntryResult &result) override;
    bool Shown() const override { return EntryShown; }
    bool TakeMousePress(int32_t eventValue) override;
    void PlaceOverRunWindow() override;

    QLineEdit *ValueEdit = nullptr;
    bool EntryShown = false;
    int32_t ClosingKey = 13;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Close(int32_t key, bool clear);
    QWidget *runWindow_;
    QPoint place_;
};

} // namespace tamrie
