/*
 * Builds small widget trees against a fake backend and checks when native peers appear, in what
 * order they go, and which state flows down to them. A dot on a handle calls the handle, an arrow
 * calls the object behind it. Peer calls leave text lines in the backend, and take() returns the
 * lines since the last take, so many tests call it once to discard the setup before the step they
 * check. Names given through fake::named show up in those lines, and an unnamed object shows as
 * "?".
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {
struct HalvexObjectTree : fake::Test {};
}

TEST_F(HalvexObjectTree, PeersExistOnlyUnderARoot) {
  auto label = fake::named(Label(), "label");
  EXPECT_FALSE(label->peer());
  // The handle holds an object here and still tests false: its truth value speaks of being
  // attached or a root, not of being non-null.
  EXPECT_FALSE(label);

  auto layout = fake::named(VerticalLayout(), "layout");
  layout.append(label, {});
  EXPECT_FALSE(label->peer());
  EXPECT_FALSE(layout->peer());
  EXPECT_TRUE(label);  // attached, though abstract

  auto window = fake::named(Window(), "window");
  EXPECT_TRUE(window->peer());
  // Drops the window's own lines, so the positions compared below come only from the append.
  backend.take();
  window.append(layout);
  EXPECT_TRUE(layout->peer());
  EXPECT_TRUE(label->peer());
  // The container's peer first, then its children's.
  auto lines = backend.take();
  // Gives the index of the first equal line, or lines.size() when there is none. The names must
  // therefore match those passed to fake::named exactly.
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("construct layout"), at("construct label"));

  // The layout is wrapped again as a Sizable over the same shared object. Removing it takes down
  // the peers of the whole subtree, the label's included, while the handles here keep the objects.
  window->remove(Sizable(layout.shared()));
  EXPECT_FALSE(label->peer());
  EXPECT_FALSE(layout->peer());
}

TEST_F(HalvexObjectTree, RootsHavePeersFromBirth) {
  EXPECT_TRUE(Window()->peer());
  EXPECT_TRUE(PopupMenu()->peer());
  EXPECT_TRUE(Group()->peer());
  EXPECT_TRUE(Timer()->peer());
  EXPECT_FALSE(Button()->peer());
  // Truth follows the same split as peers: a root counts without a parent, a plain Object does
  // not.
  EXPECT_TRUE(Window());
  EXPECT_FALSE(Object());
}

TEST_F(HalvexObjectTree, ReattachingRebuildsChildrenAfterTheContainerAndTearsDownLastFirst) {
  auto window = fake::named(Window(), "window");
  auto combo = fake::named(ComboButton(), "combo");
  auto a = fake::named(ComboButtonItem(), "a");
  auto b = fake::named(ComboButtonItem(), "b");
  combo.append(a).append(b);
  window.append(combo);
  backend.take();

  // The same parent and offset again still rebuilds.
  combo->setParent(window.data(), 0);
  auto lines = backend.take();
  Lines order;
  for(auto& line : lines) {
    // rfind with position 0 can match only at the start, so this is a prefix test. It drops the
    // other lines a rebuild may log and leaves the order of building and teardown.
    if(line.rfind("construct", 0) == 0 || line.rfind("destruct", 0) == 0) order.push_back(line);
  }
  // The two halves mirror each other: b at offset 1 goes before a at offset 0 and both before
  // their container, then the container returns first. A child's peer thus exists only while its
  // container's does.
  EXPECT_EQ(order, (Lines{"destruct b", "destruct a", "destruct combo", "construct combo", "construct a", "construct b"}));
}

TEST_F(HalvexObjectTree, ReleaseResetsThenDestructsThenDropsTheSelfReference) {
  auto window = fake::named(Window(), "window");
  auto statusBar = fake::named(StatusBar(), "status");
  window.append(statusBar);
  // An empty sObject gives a handle without an object, where StatusBar() would create a new one.
  // After this the window is the only owner, so detaching the status bar also ends it.
  statusBar = StatusBar(sObject());
  // Watches the window without keeping it alive, which makes the moment of its deletion visible
  // below.
  molv::shared_pointer_weak<mObject> watch = window.shared();
  backend.take();

  auto copy = window;
  // Drops one of two handles. The release sequence must wait for the last one, or the copy would
  // be left with a torn down window.
  window = Window(sObject());
  EXPECT_TRUE(watch);  // a copy still holds it
  copy = Window(sObject());
  EXPECT_FALSE(watch);
  // Reset detaches the status bar (which dies with its last handle), then the window's own peer goes.
  EXPECT_EQ(backend.take(), (Lines{"destruct status", "destruct window"}));
}

TEST_F(HalvexObjectTree, PopupMenuReleasesItsActionsLastFirst) {
  auto popup = fake::named(PopupMenu(), "popup");
  Action kept;
  for(auto name : {"one", "two", "three"}) {
    auto item = fake::named(MenuItem(), name);
    popup.append(item);
    // The middle item gets a second owner and outlives the popup, so its state after the release
    // can still be read.
    if(std::string(name) == "two") kept = item;
  }
  backend.take();
  popup = PopupMenu(sObject());
  EXPECT_EQ(backend.take(), (Lines{"destruct three", "destruct two", "destruct one", "destruct popup"}));
  // The log shows "destruct two" although this object lives on: the peer goes with the popup, the
  // object only loses its parent, and offset -1 marks it as detached.
  EXPECT_FALSE(kept->parent());
  EXPECT_EQ(kept->offset(), -1);
}

TEST_F(HalvexObjectTree, PeersReceiveEffectiveFlags) {
  auto window = fake::named(Window(), "window");
  auto layout = fake::named(VerticalLayout(), "layout");
  auto button = fake::named(Button(), "button");
  layout.append(button, {});
  window.append(layout);
  backend.take();

  layout.setEnabled(false);
  // The cell between them ("?") passes it on.
  EXPECT_EQ(backend.take(), (Lines{"enabled layout 0", "enabled ? 0", "enabled button 0"}));
  // The button's own flag was already true and stays so, but its peer gets 0 because the layout
  // above is disabled. A peer must be sent the combined value, not the object's own flag.
  button.setEnabled(true);
  EXPECT_EQ(backend.take(), (Lines{"enabled button 0"}));
  EXPECT_TRUE(button.enabled());
  // With true the question covers the ancestors too. The call above, without it, answers from the
  // button's own flag.
  EXPECT_FALSE(button.enabled(true));
  layout.setEnabled(true);
  EXPECT_EQ(backend.take(), (Lines{"enabled layout 1", "enabled ? 1", "enabled button 1"}));

  // The window starts hidden: its content is not visible when asked recursively.
  EXPECT_FALSE(button.visible(true));
  window.setVisible(true);
  EXPECT_EQ(backend.take(), (Lines{"visible window 1", "visible layout 1", "visible ? 1", "visible button 1"}));
  EXPECT_TRUE(button.visible(true));
}

TEST_F(HalvexObjectTree, WidgetsWithoutAWindowAreNativelyOffWhateverTheirFlags) {
  auto layout = VerticalLayout();
  auto button = Button();
  layout.append(button, {});
  // The button has no peer yet, so a pWidget is built directly on its object just to ask for the
  // effective flags. Both flags are on by default, and the answers are false for lack of a window.
  pWidget detached(*button.data());
  EXPECT_FALSE(detached.effectiveEnabled(true));
  EXPECT_FALSE(detached.effectiveVisible(true));

  auto window = Window();
  window.append(layout);
  // peer() returns a more general pointer, hence the cast. It is taken after the append because no
  // peer exists before the layout reaches a window.
  auto peer = (pWidget*)button->peer();
  ASSERT_TRUE(peer);
  EXPECT_TRUE(peer->effectiveEnabled(true));
  // The window starts hidden.
  EXPECT_FALSE(peer->effectiveVisible(true));
  window.setVisible();
  EXPECT_TRUE(peer->effectiveVisible(true));
  button.setEnabled(false);
  EXPECT_FALSE(peer->effectiveEnabled(true));
}

TEST_F(HalvexObjectTree, DisablingATabFrameRestoresEachOwnStateAfterwards) {
  auto window = Window();
  auto frame = fake::named(TabFrame(), "frame");
  auto first = fake::named(TabFrameItem(), "first");
  auto second = fake::named(TabFrameItem(), "second");
  auto on = fake::named(Button(), "on");
  auto off = fake::named(Button(), "off");
  first.append(on);
  second.append(off);
  frame.append(first).append(second);
  window.append(frame);
  // Turned off by itself before the frame is touched, so this state has to survive the round trip
  // below.
  off.setEnabled(false);
  backend.take();

  frame.setEnabled(false);
  auto disabled = backend.take();
  // Looks for single lines instead of comparing the whole log, since the frame's other descendants
  // may log as well.
  EXPECT_NE(std::find(disabled.begin(), disabled.end(), "enabled on 0"), disabled.end());
  frame.setEnabled(true);
  auto enabled = backend.take();
  EXPECT_NE(std::find(enabled.begin(), enabled.end(), "enabled on 1"), enabled.end());
  // Enabling the frame sends "off" a 0 again: its own flag was kept and is combined with the
  // frame's. Passing the frame's new value straight down would have switched it on.
  EXPECT_NE(std::find(enabled.begin(), enabled.end(), "enabled off 0"), enabled.end());
}

TEST_F(HalvexObjectTree, FontsInheritFromTheNearestSetFont) {
  Application::setFont(Font(Font::Sans, 8));
  auto window = Window();
  auto layout = fake::named(VerticalLayout(), "layout");
  auto label = fake::named(Label(), "label");
  layout.append(label, {});
  window.append(layout);
  // Neither the label nor its ancestors have a font, so the search ends at the application's.
  EXPECT_EQ(label.font(true), Font(Font::Sans, 8));

  layout.setFont(Font(Font::Mono, 10));
  EXPECT_EQ(label.font(true), Font(Font::Mono, 10));
  // Without the argument only the label's own font is returned, and that is still unset.
  EXPECT_FALSE(label.font());

  // Bold alone is a font of its own: no family is inherited.
  label.setFont(Font().setBold());
  EXPECT_EQ(label.font(true), Font().setBold());
  backend.take();
  layout.setFont(Font(Font::Serif, 12));
  // The label keeps its own font and its peer gets it again.
  EXPECT_EQ(backend.take(), (Lines{"font layout {serif}", "font ? {serif}", "font label"}));
  // The application font is not tied to this test's window, so it is put back to unset for
  // whatever runs next.
  Application::setFont();
}

TEST_F(HalvexObjectTree, TypedParentLookupsNeverTestTheObjectItself) {
  auto window = Window();
  auto frame = TabFrame();
  auto tab = TabFrameItem();
  auto layout = VerticalLayout();
  auto label = Label();
  layout.append(label, {});
  tab.append(layout);
  frame.append(tab);
  window.append(frame);
  // The layout wraps its child in a cell, so the chain upwards is label, cell, layout, tab, frame,
  // window.
  auto cell = layout->cellList[0].data();

  EXPECT_EQ(label->parentWidget(), nullptr);  // its parent is a layout cell
  EXPECT_EQ(cell->parentWidget(), nullptr);
  // The recursive search passes cell, layout and tab, none of which counts as a widget, and stops
  // at the frame.
  EXPECT_EQ(label->parentWidget(true), frame.data());
  EXPECT_EQ(label->parentTabFrame(true), frame.data());
  EXPECT_EQ(label->parentTabFrameItem(true), tab.data());
  EXPECT_EQ(label->parentWindow(true), window.data());
  // The search starts at the parent. A frame that tested itself first would return itself here
  // instead of null.
  EXPECT_EQ(frame->parentTabFrame(true), nullptr);
  EXPECT_EQ(window->parentWindow(true), nullptr);
}

TEST_F(HalvexObjectTree, PropertiesKeepOneTextPerExactName) {
  auto object = Object();
  // One name is a prefix of the other, so a comparison that stopped at the shorter length would
  // merge the two entries.
  object.setProperty("ab", "second").setProperty("a", "first");
  EXPECT_EQ(object.property("a"), "first");
  EXPECT_EQ(object.property("ab"), "second");
  EXPECT_EQ(object.property("A"), "");
  EXPECT_TRUE(Property("a") < Property("ab"));
  EXPECT_FALSE(Property("ab") < Property("a"));
  EXPECT_TRUE(Property("ab") < Property("b"));

  object.setProperty("a", "again");
  EXPECT_EQ(object.property("a"), "again");
  EXPECT_EQ(object->state.properties.nodes(), 2u);
  // Setting an empty text removes the entry, and for an unknown name it adds none. Reading cannot
  // tell the two apart, so the node count is checked.
  object.setProperty("a", "");
  EXPECT_EQ(object.property("a"), "");
  EXPECT_EQ(object->state.properties.nodes(), 1u);
  object.setProperty("missing", "");
  EXPECT_EQ(object->state.properties.nodes(), 1u);

  // Inserted past setProperty to store a number. property() answers an empty text for a value that
  // is not text.
  object->state.properties.insert(Property("number", molv::any(5)));
  EXPECT_EQ(object.property("number"), "");
}

TEST_F(HalvexObjectTree, EveryRadioObjectBelongsToAGroup) {
  auto first = RadioLabel();
  auto second = RadioLabel();
  auto group = first->group();
  // A new radio object starts in a group of its own with itself as the one member.
  EXPECT_EQ(group->objectCount(), 1u);
  EXPECT_TRUE(group->object(0) == Object(first.shared()));
  EXPECT_FALSE(first->group() == second->group());

  // Storing a live group does not make the label a member.
  auto shared = Group();
  second->setGroup(shared);
  EXPECT_TRUE(second->group() == shared);
  EXPECT_EQ(shared->objectCount(), 0u);
  // Appending does both halves: it lists the object as a member and makes this group the one the
  // object answers with.
  shared->append(Object(first.shared())).append(Object(second.shared()));
  EXPECT_EQ(shared->objectCount(), 2u);
  EXPECT_TRUE(first->group() == shared);

  // Non-radio objects answer a new group every time.
  auto label = Label();
  EXPECT_FALSE(label->group() == label->group());
  EXPECT_EQ(label->group()->objectCount(), 0u);
}

TEST_F(HalvexObjectTree, GroupLookupsOfExpiredOrMissingMembersAreInvalid) {
  auto group = Group();
  {
    // Dies at the end of the block. The group does not own its members, so appending does not keep
    // it alive.
    auto gone = RadioLabel();
    group->append(Object(gone.shared()));
  }
  auto kept = RadioLabel();
  group->append(Object(kept.shared()));
  // The expired member still takes slot 0 and is counted, while objects() leaves it out. Loops up
  // to objectCount() must therefore expect invalid results from object().
  EXPECT_EQ(group->objectCount(), 2u);
  EXPECT_FALSE(group->object(0));
  EXPECT_FALSE(group->object(5));
  EXPECT_EQ(group->objects().size(), 1u);

}

TEST_F(HalvexObjectTree, CheckingARadioUnchecksOnlyItsOwnClass) {
  auto group = Group();
  auto a = RadioButton(), b = RadioButton();
  auto label = RadioLabel();
  for(auto object : {Object(a.shared()), Object(b.shared()), Object(label.shared())}) group->append(object);
  label->setChecked();
  b->setChecked();
  // Checked last, so it has to clear b. The label sits in the same group but is of another class
  // and keeps its check.
  a->setChecked();
  EXPECT_TRUE(a->checked());
  EXPECT_FALSE(b->checked());
  EXPECT_TRUE(label->checked());
}

namespace {
// Records what is left of it when it is deleted.
struct Probe : mGroup {
  // Notes whether the self reference and the peer are still set at deletion, so a wrong teardown
  // order changes the text.
  ~Probe() override { *seen += std::string("deleted") + (mObject::state.self.control() ? " with self" : "") + (mObject::state.peer ? " with peer" : ""); }
  auto reset() -> Probe& override {
    *seen += "reset ";
    return *this;
  }
  // Must point to a living string before the object is reset or deleted, as both write through it
  // without a check.
  std::string* seen = nullptr;
};
}

TEST_F(HalvexObjectTree, DeletionComesAfterTheSelfReferenceIsDropped) {
  std::string reset, deleted;
  {
    auto handle = make<Probe>();
    auto probe = (Probe*)handle.data();
    probe->seen = &reset;
    // This second handle keeps the object alive past the assignment of nullptr below, so no reset
    // may happen there.
    Object copy(handle);
    EXPECT_TRUE(probe->handle());
    EXPECT_TRUE(probe->peer());  // a root object
    handle = nullptr;
    EXPECT_EQ(reset, "");
    // Redirects the record, so that what the last release writes is kept apart from anything
    // written before it.
    probe->seen = &deleted;
  }
  // The last release calls reset() first, then deletes. The missing suffixes show that self
  // reference and peer were both gone by then.
  EXPECT_EQ(deleted, "reset deleted");
}
