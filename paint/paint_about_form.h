// The picture editor's about window: its picture until a click or a key.
#pragma once

#include <QDialog>
#include <QImage>

namespace tamrie {

class TPaintAboutForm : public QDialog {
public:
    explicit TPaintAboutForm(QWidget *parent = nullptr);

    const QImage &Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QImage picture_;
};

} // namespace tamrie
