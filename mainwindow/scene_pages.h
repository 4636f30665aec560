// The Building and Conjuring pages at work: the two scene pictures drawn from the scene record
// and the scene banks, the hints over them, picking and dropping items with the drag window,
// the item window, the character steered by keys and buttons with its 55 ms animation, and the
// scene chosen for a scene command of the program.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>

#include "editor/icon_drag_form.h"
#include "mainwindow/scene_page_model.h"
#include "platform/short_string.h"

class QWidget;

namespace tamrie {

class TMainPageWidget;
class TRasterImageWidget;

class TScenePages final : public TConjureHost {
public:
    TScenePages(TMainPageWidget &building, TMainPageWidget &conjuring);

    // The window's hint dispatcher: the status line's text.
    std::function<void(const QString &hint)> ShowHint;

    // Nothing is drawn until the start-up has set up the banks.
    void EnableSceneDrawing() { drawingEnabled_ = true; }
    void RedrawScene();
    // An item into a cell of both pictures.
    void DrawSceneCell(TIconCode item, int column0, int row0);
    void RefreshSceneButtonCaptions();
    // The Conjuring page's conjure button shows the item conjuring writes; it is there only
    // while an item is chosen.
    void SetCurrentItemGlyph(TIconCode itemCode);

    // The move-scene buttons: a scene-load command of the current scene number is put under the
    // mouse for the person to drop into the program, after a question when the scene is not
    // the program's. False when nothing was started.
    bool MoveSceneIntoProgramClick();
    // Puts the scene-load command under the mouse; set by the program editor once it has one.
    std::function<void(int sceneNumber)> StartSceneCommandDrag;

    // Building page.
    void SceneMouseDown(Qt::MouseButton button, int x, int y);
    void ItemsClick();
    // Conjuring page (buttons, menu items and keys).
    void TurnLeftClick();
    void TurnRightClick();
    void GoClick();
    void ConjureClick();
    void ChooseAndConjureItem();
    // A key the character remembered while busy, as the window's key table maps it.
    void RunKey(int key) override;
    // The 55 ms tick (tests call it directly).
    void AnimationTimerTick();
    void ResetConjureState() { conjure_.Reset(); }

    // The scene chosen for the program's scene command: the edited argument [from, to] becomes
    // an integer literal of the scene number.
    static void UseSceneInProgram(int from, int to, int sceneNumber);

    TConjureModel &Conjure() { return conjure_; }
    QTimer &AnimationTimer() { return animation_; }
    const TScenePick &Pick() const { return pick_; }

    // TConjureHost
    void PlaySound(int sound) override;
    void SceneModified() override;
    void DrawCell(int column0, int row0) override;
    void DrawGlyph(int glyph, int x, int y) override;
    void EnableTimer(bool on) override;

private:
    class TDropTarget;
    // The last picture made for a move-scene button: the window redraws the scene at every
    // page change, and its caption changes only with the scene's file and number.
    struct TCaptionGlyph {
        bool Made = false;
        ShortString Text;
        const void *Measure = nullptr;
        QIcon Icon;
    };
    static const QIcon &CaptionGlyph(TCaptionGlyph &cache, const char *bitmapName, int x, int y,
                                     const ShortString &text);
    void RunItemDrag(QPoint global, int cursor);
    TSceneToolbarHit ToolbarHit(QPoint global) const;

    TMainPageWidget &building_;
    TMainPageWidget &conjuring_;
    TRasterImageWidget *buildImage_ = nullptr;
    TRasterImageWidget *conjureImage_ = nullptr;
    TConjureModel conjure_;
    TScenePick pick_;
    QTimer animation_;
    bool drawingEnabled_ = false;
    TCaptionGlyph buildingCaption_;
    TCaptionGlyph conjuringCaption_;
};

} // namespace tamrie
