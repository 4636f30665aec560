// The three work pages of the main window: each a panel with its toolbar and the places of its
// contents. Building and Conjuring centre their toolbar and scene panel on the page; the
// Programming page centres its toolbar and command palette over the program panel, which fills
// the rest of the page.
#pragma once

#include <QIcon>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mainwindow/main_menu_model.h"

class QAbstractButton;
class QLineEdit;

namespace tamrie {

class TRasterImageWidget;

inline constexpr int ScenePanelWidth = 585;
inline constexpr int ScenePanelHeight = 290;
inline constexpr int ToolbarHeight = 41;
inline constexpr int PaletteRowHeight = 29;
// The palette is 16 commands wide; the bar under it resizes it.
inline constexpr int PaletteImageWidth = 16 * 39;
inline constexpr int PaletteBarHeight = 10;

// The picture of each toolbar button (a picture of the compiled-in resources, its left half
// the button enabled, its right half disabled); null for a button that shows its caption. A
// child who cannot read yet finds the button by it; the short hint is its tool tip.
const char *ToolbarGlyphName(TMainCommand command);
// A two-state glyph (normal and disabled side by side) as a button icon, on the button face.
QIcon MakeToolbarGlyph(const char *name);

// The toolbar pictures made so far, by picture name: the pages built together share the
// pictures their toolbars have in common.
using TToolbarGlyphs = std::map<std::string, QIcon>;

// One page panel.
class TMainPageWidget : public QWidget {
public:
    using TCommandHandler = std::function<void(TMainCommand command)>;

    TMainPageWidget(int page, TCommandHandler onCommand, QWidget *parent = nullptr, TToolbarGlyphs *glyphs = nullptr);

    int Page() const { return page_; }
    QWidget *Toolbar() const { return toolbar_; }
    // Building and Conjuring: the scene's black panel and image; Programming: the command
    // palette.
    QWidget *ContentPanel() const { return content_; }
    // Building and Conjuring: the scene picture.
    TRasterImageWidget *SceneImage() const { return sceneImage_; }
    // Programming: the place of the program view.
    QWidget *ProgramPanel() const { return programPanel_; }
    // Programming: the panel round the palette and its bar, under the toolbar.
    QWidget *PalettePanel() const { return top_; }
    // Programming: the place of the bar under the palette.
    QWidget *PaletteBar() const { return paletteBar_; }
    // Building: the two-digit number edit of the scene.
    QLineEdit *NumberEdit() const { return numberEdit_; }
    // The toolbar's buttons of the command.
    std::vector<QAbstractButton *> Buttons(TMainCommand command) const;
    void SetPaletteRows(int rows);
    // Places the toolbar and the panel by the page's rule.
    void LayOut();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildToolbar(QWidget *parent, TCommandHandler onCommand, TToolbarGlyphs &glyphs);

    int page_;
    QWidget *toolbar_ = nullptr;
    QWidget *content_ = nullptr;
    // Programming: the strip of the toolbar and the palette over the program panel.
    QWidget *top_ = nullptr;
    QWidget *programPanel_ = nullptr;
    QWidget *paletteBar_ = nullptr;
    QLineEdit *numberEdit_ = nullptr;
    TRasterImageWidget *sceneImage_ = nullptr;
    std::vector<std::pair<TMainCommand, QAbstractButton *>> buttons_;
};

} // namespace tamrie
