// Every service and hook that the windows need of each other is connected by the one start-up
// road that main.cpp takes. The table below is the list of them: the hook, the window that owns
// it and where the application sets it. Hooks that a caller sets for one call only (a dialog's
// answer, the picker's answer to the find window) are not in it. A row marked with the work
// that connects it lists a road that is known to be unconnected: the test fails when such a
// hook is set, so the mark goes as soon as the road is built.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/di_bitmap.h"
#include "core/help_window.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/main_window_services.h"
#include "core/interfaces/media_device.h"
#include "core/interfaces/paint_services.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/program_words.h"
#include "core/project_commands.h"
#include "core/scene_file.h"
#include "editor/command_palette_widget.h"
#include "editor/command_picker_form.h"
#include "editor/element_commands.h"
#include "editor/element_menus_widget.h"
#include "editor/find_replace_form.h"
#include "editor/find_sequence_form.h"
#include "editor/helper_properties_form.h"
#include "editor/helpers_form.h"
#include "editor/inplace_edit.h"
#include "editor/inplace_edit_box.h"
#include "editor/macros.h"
#include "editor/program_drag_widget.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/resource_table_form.h"
#include "editor/value_icon_dialog.h"
#include "editor/value_rename.h"
#include "mainwindow/application_start.h"
#include "runtime/value_format_dialog.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/main_editor_services.h"
#include "mainwindow/main_form.h"
#include "mainwindow/paint_binding.h"
#include "mainwindow/run_program.h"
#include "mainwindow/scene_pages.h"
#include "platform/app_paths.h"
#include "platform/host.h"
#include "support/main_window_states.h"
#include "support/programming_page_states.h"

using namespace tamrie;

namespace {

// Describes one hook and how to find out whether it is set. Hook, Owner and Where only feed the
// failure message, IsSet gives the answer, and Pending decides which answer is the right one. Rows
// are filled in by position, so new fields belong at the end, with a default, as Pending has.
struct THookRow {
    // The name alone does not identify a row: EditText, for instance, belongs to both
    // TFindReplaceForm and THelperPropertiesForm. Owner has to be read with it.
    const char *Hook;
    const char *Owner;
    // This is free text that nothing compares with the sources, so it must be updated by hand when
    // the code that sets the hook moves.
    const char *Where;
    // Building the table does not run these functions; the test calls each one with the finished
    // main form. Some ignore the form because their hook lives in a slot or a global object. A few
    // act on it as well: those for the resource table cause the table to be made.
    std::function<bool(TMainForm &)> IsSet;
    // The work that connects a road known to be unconnected; empty when it is connected.
    const char *Pending = "";
};

// T is deduced from the hook, so one helper serves every call signature. It takes std::function
// objects only, which is why rows for plain pointers, such as Properties and HelpersWindow,
// compare with nullptr instead. The hook is not called, so a true answer says that a target exists
// and nothing about what it does.
template <class T>
bool Set(const std::function<T> &f)
{
    // The conversion of std::function to bool is explicit, so a plain return of f would not
    // compile.
    return static_cast<bool>(f);
}

TMainEditorServices *MainEditor() { return dynamic_cast<TMainEditorServices *>(EditorServicesSlot::current()); }
// The slot is read again at each call, so the answer follows whatever is installed at that moment.
// The rows for the hooks of TMainSceneWindow depend on it being non-null, as the SceneWindow row
// checks.
TMainSceneWindow *MainScenes() { return dynamic_cast<TMainSceneWindow *>(SceneWindowSlot::current()); }


// Lists the rows in groups by the part of the program that owns the hook. No lambda captures
// anything, so a row depends only on the form it is given and on the global slots and objects. To
// add a hook, add a row here; the test needs no change.
std::vector<THookRow> HookTable()
{
    return {
        // The services each window reaches through its slot.
        {"MainWindowServices", "TMainForm", "TMainForm::TMainForm", [](TMainForm &f) {
             // Comparing with the form itself is stricter than asking for a filled slot: a service
             // object left by something else would fail this row.
             return MainWindowServicesSlot::current() == &f;
         }},
        {"RunProgramCalls", "TMainForm", "TMainForm::TMainForm", [](TMainForm &f) {
             return RunProgramCallsSlot::current() == &f;
         }},
        {"ProjectCommandHooks", "TMainForm", "TMainForm::TMainForm", [](TMainForm &) {
             // This asks only whether hooks are installed. It does not look at the individual
             // functions inside them, and the same holds for the other rows that end in
             // installed().
             return ProjectCommandHooksSlot::installed();
         }},
        {"EditorServices", "TMainForm", "TMainForm::TMainForm", [](TMainForm &) { return MainEditor() != nullptr; }},
        {"EditorServices' program view", "TMainForm", "TMainForm::BuildProgramView", [](TMainForm &) {
             // The services object and the view it holds are set in different steps, so the view
             // has a row of its own. The first operand keeps View from being called on null.
             return MainEditor() && MainEditor()->View();
         }},
        {"SceneWindow", "TMainForm", "TMainForm::TMainForm", [](TMainForm &) { return MainScenes() != nullptr; }},
        {"PaintServices", "TMainForm", "TMainForm::TMainForm", [](TMainForm &) {
             // The type is checked and not just the presence, because the IsBeginner row further
             // down reads a member of TPaintBinding through this same slot.
             return dynamic_cast<TPaintBinding *>(PaintServicesSlot::current()) != nullptr;
         }},
        {"InlineEditBox", "TMainForm", "TMainForm::TMainForm", [](TMainForm &f) {
             // The slot must hold the edit box that belongs to this form, so the addresses are
             // compared. The cast brings the form's box to the base type TInlineEditBox first.
             return InlineEditBoxSlot::current() == static_cast<TInlineEditBox *>(&f.InlineEditBox());
         }},
        {"InlineEditHooks", "TMainForm", "TMainForm::BuildProgramEditing", [](TMainForm &) {
             return InlineEditHooksSlot::installed();
         }},
        {"ProgramFileHooks", "TMainForm", "TMainForm::BuildProgramEditing", [](TMainForm &) {
             return ProgramFileHooksSlot::installed();
         }},
        {"FormatConstantInsertion", "TMainForm", "TMainForm::BuildElementMenus", [](TMainForm &) {
             return FormatConstantInsertionSlot::installed();
         }},
        {"Host", "TApplicationStart", "TApplicationStart::TApplicationStart", [](TMainForm &) {
             // A host in the slot is not enough, since one that reports itself as not interactive
             // fails the row. The order matters too: CurrentHost is consulted only after
             // installed() has confirmed that there is a host.
             return HostSlot::installed() && CurrentHost().Interactive();
         }},
        {"MediaDevice", "TApplicationStart", "InstallMediaServices", [](TMainForm &) {
             // The media and printer rows look at slots that the application start fills, not the
             // main form, so their lambdas leave the form unused. They say that a provider is
             // installed, not that a device or printer can be used.
             return MediaDeviceSlot::installed();
         }},
        {"PrinterProvider", "TApplicationStart", "InstallPrinterProvider", [](TMainForm &) {
             return PrinterProviderSlot::installed();
         }},

        // What the main window's editor services and scene window pass on.
        {"OnProgramModified", "TMainEditorServices", "TMainForm::BuildPages",
         [](TMainForm &) { return Set(MainEditor()->OnProgramModified); }},
        {"OnRunMenuState", "TMainEditorServices", "TMainForm::BuildPages",
         [](TMainForm &) { return Set(MainEditor()->OnRunMenuState); }},
        {"OnCurrentItemGlyph", "TMainEditorServices", "TMainForm::BuildScenePages",
         [](TMainForm &) { return Set(MainEditor()->OnCurrentItemGlyph); }},
        {"OnHideCommandPalette", "TMainEditorServices", "TMainForm::BuildProgramEditing",
         [](TMainForm &) { return Set(MainEditor()->OnHideCommandPalette); }},
        {"OnRefreshHelpers", "TMainEditorServices", "TMainForm::BuildFindWindows",
         [](TMainForm &) { return Set(MainEditor()->OnRefreshHelpers); }},
        // Before the table is first made there is no table to reset and no video to follow.
        {"OnResetResourceTable", "TMainEditorServices", "TMainForm::ResourceTableDialog, when the table is made",
         [](TMainForm &f) {
             // Called for its effect, and the returned table is ignored. The hook is connected
             // when the table is made, so without this call the row could find it empty after a
             // correct start-up.
             f.ResourceTableDialog();
             return Set(MainEditor()->OnResetResourceTable);
         }},
        {"OnVideoPaused", "TMainEditorServices", "TMainForm::ResourceTableDialog, when the table is made",
         [](TMainForm &f) {
             // The call is repeated here and in the next row so that each of them holds by itself,
             // whatever the order of the rows. If the table exists already, nothing more is needed
             // from the call.
             f.ResourceTableDialog();
             return Set(MainEditor()->OnVideoPaused);
         }},
        {"OnWaitOrStopVideo", "TMainEditorServices", "TMainForm::ResourceTableDialog, when the table is made",
         [](TMainForm &f) {
             f.ResourceTableDialog();
             return Set(MainEditor()->OnWaitOrStopVideo);
         }},
        {"OnBuildingPage", "TMainSceneWindow", "TMainForm::BuildPages", [](TMainForm &) { return Set(MainScenes()->OnBuildingPage); }},
        {"OnSceneNumber", "TMainSceneWindow", "TMainForm::BuildPages", [](TMainForm &) { return Set(MainScenes()->OnSceneNumber); }},
        {"OnModified", "TMainSceneWindow", "TMainForm::BuildPages", [](TMainForm &) { return Set(MainScenes()->OnModified); }},
        {"OnRedraw", "TMainSceneWindow", "TMainForm::BuildScenePages", [](TMainForm &) { return Set(MainScenes()->OnRedraw); }},
        {"OnCaptions", "TMainSceneWindow", "TMainForm::BuildScenePages", [](TMainForm &) { return Set(MainScenes()->OnCaptions); }},
        {"OnWriteFailed", "TMainSceneWindow", "TMainForm::BuildScenePages", [](TMainForm &) { return Set(MainScenes()->OnWriteFailed); }},
        {"IsBeginner", "TPaintBinding", "TMainForm::TMainForm", [](TMainForm &) {
             // Needs a TPaintBinding in the slot, because the result of the cast is used directly.
             // The PaintServices row tests exactly that and runs earlier.
             return Set(dynamic_cast<TPaintBinding *>(PaintServicesSlot::current())->IsBeginner);
         }},

        // The Building and Conjuring pages.
        {"ShowHint", "TScenePages", "TMainForm::BuildScenePages", [](TMainForm &f) { return Set(f.ScenePages().ShowHint); }},
        {"StartSceneCommandDrag", "TScenePages", "TMainForm::BuildElementMenus (main_form_elements.cpp)",
         [](TMainForm &f) { return Set(f.ScenePages().StartSceneCommandDrag); }},

        // The Programming page: dragging, the palette and the picker.
        {"SpotAt", "TProgramDragger", "TMainForm::BuildProgramEditing", [](TMainForm &f) { return Set(f.Dragger()->SpotAt); }},
        {"OnPicker", "TProgramDragger", "TMainForm::BuildProgramEditing", [](TMainForm &f) { return Set(f.Dragger()->OnPicker); }},
        {"ChooseItem", "TProgramDragger", "TMainForm::BuildProgramEditing", [](TMainForm &f) { return Set(f.Dragger()->ChooseItem); }},
        {"ShowDragMode", "TProgramDragger", "TMainForm::BuildProgramEditing", [](TMainForm &f) { return Set(f.Dragger()->ShowDragMode); }},
        {"OtherWindow", "TProgramDragger", "TMainForm::BuildFindWindows", [](TMainForm &f) { return Set(f.Dragger()->OtherWindow); }},
        {"OnRightClick", "TProgramDragger", "TElementMenusWidget::TElementMenusWidget",
         [](TMainForm &f) { return Set(f.Dragger()->OnRightClick); }},
        {"OnFollowUp", "TProgramDragger", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.Dragger()->OnFollowUp); }},
        {"OnHelp", "TCommandPaletteWidget", "TMainForm::BuildProgramEditing", [](TMainForm &f) { return Set(f.Palette()->OnHelp); }},
        {"OnMacro", "TCommandPaletteWidget", "TMainForm::BuildProgramEditing", [](TMainForm &f) { return Set(f.Palette()->OnMacro); }},
        {"OnHelp", "TCommandPaletteDropDown", "TMainForm::BuildProgramEditing",
         [](TMainForm &f) { return Set(f.PaletteDropDown()->OnHelp); }},
        {"OnMacro", "TCommandPaletteDropDown", "TMainForm::BuildProgramEditing",
         [](TMainForm &f) { return Set(f.PaletteDropDown()->OnMacro); }},
        {"OnHidden", "TCommandPaletteDropDown", "TMainForm::BuildProgramEditing",
         [](TMainForm &f) { return Set(f.PaletteDropDown()->OnHidden); }},
        {"PaletteHeight", "TPaletteHandleWidget", "TMainForm::BuildProgramEditing", [](TMainForm &f) {
             // The handle is looked up by its type among all descendants of the form, since
             // findChild searches recursively by default. It gives one match, so with a second
             // handle in the window this row would still examine just one of them.
             auto *handle = f.findChild<TPaletteHandleWidget *>();
             // A form without a handle makes the row fail with its message, as the null test comes
             // before the member is read.
             return handle && Set(handle->PaletteHeight);
         }},
        {"Room", "TPaletteHandleWidget", "TMainForm::BuildProgramEditing", [](TMainForm &f) {
             // The search is done again because the rows share no state. PaletteHeight and Room
             // are separate hooks, and a handle with only one of them connected fails just the
             // other row.
             auto *handle = f.findChild<TPaletteHandleWidget *>();
             return handle && Set(handle->Room);
         }},
        {"OnClosed", "TCommandPickerForm", "TMainForm::BuildProgramEditing", [](TMainForm &f) { return Set(f.CommandPicker()->OnClosed); }},
        {"OnAreaPicked", "TCommandPickerForm", "TMainForm::BuildProgramEditing",
         [](TMainForm &f) { return Set(f.CommandPicker()->OnAreaPicked); }},

        // The program view's element menus and the element commands.
        {"PickCommand", "TElementMenusWidget", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.ElementMenus()->PickCommand); }},
        {"InsertHelper", "TElementMenusWidget", "TMainForm::BuildFindWindows", [](TMainForm &f) { return Set(f.ElementMenus()->InsertHelper); }},
        {"DrawElement", "TElementMenusWidget", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.ElementMenus()->DrawElement); }},
        {"ShowBank", "TElementMenusWidget", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.ElementMenus()->ShowBank); }},
        {"ShowHelp", "TElementMenusWidget", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.ElementMenus()->ShowHelp); }},
        {"FindElement", "TElementMenusWidget", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.ElementMenus()->FindElement); }},
        {"ShowElement", "TElementMenusWidget", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.ElementMenus()->ShowElement); }},
        {"HelperProperties", "TElementMenusWidget", "TMainForm::BuildFindWindows",
         [](TMainForm &f) { return Set(f.ElementMenus()->HelperProperties); }},
        {"PrintBlock", "TElementMenusWidget", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.ElementMenus()->PrintBlock); }},
        {"RunBlock", "TElementMenusWidget", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.ElementMenus()->RunBlock); }},
        {"GrabButton", "TElementMenusWidget", "TMainForm::BuildElementMenus", [](TMainForm &f) { return Set(f.ElementMenus()->GrabButton); }},
        {"ChooseColour", "ElementCommandHooks", "TMainForm::BuildElementMenus", [](TMainForm &) { return Set(ElementCommandHooks().ChooseColour); }},
        {"EditCommandElement", "ElementCommandHooks", "main_form_elements.cpp",
         [](TMainForm &) { return Set(ElementCommandHooks().EditCommandElement); }},
        {"EditFormatConstant", "ElementCommandHooks", "TMainForm::BuildElementMenus",
         [](TMainForm &) { return Set(ElementCommandHooks().EditFormatConstant); }},
        {"EditVariableDefinition", "ElementCommandHooks", "TMainForm::BuildElementMenus",
         [](TMainForm &) { return Set(ElementCommandHooks().EditVariableDefinition); }},
        {"ChooseItem", "Macros", "TMainForm::BuildProgramEditing", [](TMainForm &) { return Set(Macros().Hooks.ChooseItem); }},
        {"BeginTextEdit", "Macros", "TMainForm::BuildProgramEditing", [](TMainForm &) { return Set(Macros().Hooks.BeginTextEdit); }},
        {"EditDefinition", "Macros", "TMainForm::BuildProgramEditing", [](TMainForm &) { return Set(Macros().Hooks.EditDefinition); }},
        {"OnReplacementUndone", "tUndo", "TMainForm::BuildFindWindows",
         [](TMainForm &) { return Set(ProgramEditState().Undo.OnReplacementUndone); }},
        {"ChooseIcon", "TValueIconForm", "TMainForm::ConnectValueIconDialog", [](TMainForm &) { return Set(TValueIconForm::ChooseIcon()); }},
        {"VariableDefinitionDialog", "value renaming", "InstallValueIconDialog (TMainForm::ConnectValueIconDialog)",
         [](TMainForm &) { return Set(VariableDefinitionDialog()); }},
        {"EditVariableDefinition", "TItemBankForm", "TMainForm::ConnectValueIconDialog",
         [](TMainForm &) { return Set(TItemBankForm::EditVariableDefinition()); }},

        // The find window, the helpers window and the helper properties window.
        {"ChooseFromPicker", "TFindReplaceForm", "TMainForm::BuildFindWindows", [](TMainForm &f) { return Set(f.FindReplaceForm()->ChooseFromPicker); }},
        {"EditText", "TFindReplaceForm", "TMainForm::BuildFindWindows", [](TMainForm &f) { return Set(f.FindReplaceForm()->EditText); }},
        {"OnEditKey", "TFindReplaceForm", "TMainForm::BuildFindWindows", [](TMainForm &f) { return Set(f.FindReplaceForm()->OnEditKey); }},
        {"OnProgramChanged", "TFindReplaceForm", "TMainForm::BuildFindWindows",
         [](TMainForm &f) { return Set(f.FindReplaceForm()->OnProgramChanged); }},
        {"StripDrag.StartCommandDrag", "TFindReplaceForm", "TMainForm::BuildFindWindows",
         [](TMainForm &f) { return Set(f.FindReplaceForm()->StripDrag().StartCommandDrag); }},
        {"StripDrag.ShowDragMode", "TFindReplaceForm", "TMainForm::BuildFindWindows",
         [](TMainForm &f) { return Set(f.FindReplaceForm()->StripDrag().ShowDragMode); }},
        {"StartCommandDrag", "THelpersForm", "TMainForm::BuildFindWindows", [](TMainForm &f) { return Set(f.HelpersForm()->StartCommandDrag); }},
        {"OpenCommandMenu", "THelpersForm", "TMainForm::BuildFindWindows", [](TMainForm &f) { return Set(f.HelpersForm()->OpenCommandMenu); }},
        {"ShowHint", "THelpersForm", "TMainForm::BuildFindWindows", [](TMainForm &f) { return Set(f.HelpersForm()->ShowHint); }},
        {"Properties", "THelpersForm", "TMainForm::BuildFindWindows", [](TMainForm &f) { return f.HelpersForm()->Properties != nullptr; }},
        {"EditText", "THelperPropertiesForm", "TMainForm::BuildFindWindows",
         [](TMainForm &f) { return Set(f.HelperPropertiesForm()->EditText); }},
        {"HelpersWindow", "THelperPropertiesForm", "TMainForm::BuildFindWindows",
         [](TMainForm &f) { return f.HelperPropertiesForm()->HelpersWindow != nullptr; }},
        {"StripDrag.StartCommandDrag", "THelperPropertiesForm", "TMainForm::BuildFindWindows",
         [](TMainForm &f) { return Set(f.HelperPropertiesForm()->StripDrag().StartCommandDrag); }},
        {"StripDrag.ShowDragMode", "THelperPropertiesForm", "TMainForm::BuildFindWindows",
         [](TMainForm &f) { return Set(f.HelperPropertiesForm()->StripDrag().ShowDragMode); }},

        // The find-sequence window is made hidden and no command shows it, so nothing turns its
        // clicks into commands yet.
        {"CodeAt", "TFindSequenceForm", "(nowhere yet)",
         [](TMainForm &f) {
             // The loop goes through every descendant widget, hidden ones included, and tests its
             // C++ type with dynamic_cast, which does not depend on Qt's own type information for
             // the class. The first match decides the answer.
             for (QWidget *w : f.findChildren<QWidget *>())
                 if (auto *sequence = dynamic_cast<TFindSequenceForm *>(w))
                     return Set(sequence->CodeAt);
             // Having no such window gives the same answer as having one with CodeAt empty.
             // Because the row carries a Pending mark, false is the answer the test expects from
             // it.
             return false;
         },
         "a command that shows the find-sequence window"},
        // The help window stands beside the main window and never over its toolbar.
        {"MainWindow", "THelpBinding", "TMainForm's start-up, step 12",
         [](TMainForm &f) { return HelpBinding().MainWindow() == &f; }},
        {"KeepClearBottom", "THelpBinding", "TMainForm's start-up, step 12",
         [](TMainForm &) { return Set(HelpBinding().KeepClearBottom()); }},
        // The resource table, made on first use.
        {"OnCommandMenu", "TResourceTableForm", "TMainForm::ResourceTableDialog, when the table is made",
         [](TMainForm &f) { return Set(f.ResourceTableDialog().OnCommandMenu); }},
    };
}

// The states object is a base class, so it is constructed before the test body runs and destroyed
// after it ends. It therefore outlives the TApplicationStart that the test keeps as a local
// variable. Protected inheritance leaves its members usable in the test body but hides them from
// outside code.
class StartupHooks : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
};

// Runs the real start-up once and puts every row to the resulting form. The row checks are EXPECT
// and not ASSERT, so one run reports all the hooks that are wrong instead of stopping at the
// first.
TEST_F(StartupHooks, TheStartOfMainSetsEveryHookOfTheTable)
{
    // The constructor does the start-up work, so the slots and hooks are ready to be read after
    // this line. The object has to stay in scope for the whole loop, because the form is obtained
    // from it.
    TApplicationStart start({});
    // This one is an ASSERT because the next line dereferences MainForm(), and no row makes sense
    // without a form.
    ASSERT_FALSE(start.HandedOver());
    TMainForm &form = *start.MainForm();
    // The vector returned by HookTable is a temporary that the range-based for keeps alive until
    // the loop ends, so the reference to a row stays valid. The rows run in table order on the
    // same form, which means that rows after the resource table ones see a form whose table has
    // been made.
    for (const THookRow &row : HookTable()) {
        // The function is called once and its answer kept, as some of these calls change the form.
        const bool set = row.IsSet(form);
        // For the ShowHint row of the scene pages this gives "TScenePages::ShowHint
        // (TMainForm::BuildScenePages)".
        const std::string what = std::string(row.Owner) + "::" + row.Hook + " (" + row.Where + ")";
        // Looks at the first character of the mark. An empty mark starts with the terminating
        // zero, so the else branch demands a set hook. The CodeAt row has a text here, so its hook
        // must still be unset, and connecting it makes the test fail until the mark is removed.
        // Pending must therefore never be a null pointer; leave it out of a row or give it a text.
        if (*row.Pending)
            EXPECT_FALSE(set) << what << " is set now: its road is connected, so take its mark \"" << row.Pending
                              << "\" out of the table";
        else
            EXPECT_TRUE(set) << what << " is not set by the start-up";
    }
}

} // namespace
