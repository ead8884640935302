#include <gtest/gtest.h>

#include <molv/shared-pointer.hpp>

#include <string>
#include <vector>

using molv::shared_pointer;
using molv::shared_pointer_weak;
using molv::unique_pointer;

namespace {

// Records every death in one journal so that tests can check the order.
std::vector<std::string> journal;

struct Base {
  explicit Base(std::string name) : name(std::move(name)) {}
  virtual ~Base() { journal.push_back("~" + name); }
  std::string name;
};

struct Derived : Base {
  using Base::Base;
  ~Derived() override { journal.push_back("~Derived " + name); }
};

// Keeps a weak handle to itself, as toolkit objects do, and drops it while dying.
struct SelfAware {
  ~SelfAware() {
    journal.push_back("~SelfAware");
    self.reset();
    journal.push_back(self.control() ? "self kept" : "self released");
  }
  shared_pointer_weak<SelfAware> self;
};

// Counts live deleter holders through copies of a guard captured by the deleter.
struct HolderGuard {
  static inline int alive = 0;
  HolderGuard() { alive++; }
  HolderGuard(const HolderGuard&) { alive++; }
  ~HolderGuard() { alive--; }
};

struct SharedPointer : ::testing::Test {
  void SetUp() override { journal.clear(); HolderGuard::alive = 0; }
};

}

TEST_F(SharedPointer, LastStrongReleaseDestroysTheObject) {
  shared_pointer<Base> a(new Base("a"));
  EXPECT_EQ(a.references(), 1u);
  {
    auto b = a;
    auto c = b;
    EXPECT_EQ(a.references(), 3u);
    EXPECT_EQ(c->name, "a");
  }
  EXPECT_EQ(a.references(), 1u);
  EXPECT_TRUE(journal.empty());
  a.reset();
  EXPECT_FALSE(a);
  EXPECT_EQ(a.control(), nullptr);
  EXPECT_EQ(journal, std::vector<std::string>{"~a"});
  a.reset();
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(SharedPointer, WeakHandleOutlivesTheObjectAndFreesTheRecord) {
  shared_pointer<Base> strong(new Base("w"));
  shared_pointer_weak<Base> weak = strong;
  auto record = strong.control();
  EXPECT_EQ(record->weak, 1u);
  EXPECT_TRUE(weak.acquire());
  strong.reset();
  EXPECT_EQ(journal, std::vector<std::string>{"~w"});
  // The record stays for the weak handle, with the object gone.
  ASSERT_EQ(weak.control(), record);
  EXPECT_EQ(record->pointer, nullptr);
  EXPECT_EQ(record->strong, 0u);
  EXPECT_FALSE(weak);
  shared_pointer<Base> again(weak);
  EXPECT_FALSE(again);
  EXPECT_EQ(again.control(), nullptr);
  auto copy = weak;  // weak copies keep the record too
  weak.reset();
  EXPECT_EQ(copy.control(), record);
  copy.reset();  // frees the record: the sanitizer build reports a leak otherwise
  EXPECT_EQ(copy.control(), nullptr);
}

TEST_F(SharedPointer, AWeakHandleReleasedDuringDestructionDoesNotFreeTheRecord) {
  shared_pointer<SelfAware> object(new SelfAware);
  object->self = object;
  EXPECT_EQ(object.control()->weak, 1u);
  object.reset();  // a freed record here is a use after free in the sanitizer build
  EXPECT_EQ(journal, (std::vector<std::string>{"~SelfAware", "self released"}));
}

TEST_F(SharedPointer, DeleterRunsOnceAndItsHolderDiesWithTheRecord) {
  int calls = 0;
  Base* seen = nullptr;
  HolderGuard guard;
  shared_pointer_weak<Base> weak;
  {
    auto object = new Base("d");
    shared_pointer<Base> strong(object, [&calls, &seen, guard](Base* p) { calls++; seen = p; delete p; });
    EXPECT_GT(HolderGuard::alive, 1);
    weak = strong;
    auto copy = strong;
    strong.reset();
    EXPECT_EQ(calls, 0);
    copy.reset();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, object);
  }
  EXPECT_GT(HolderGuard::alive, 1) << "the holder lives while the record does";
  weak.reset();
  EXPECT_EQ(HolderGuard::alive, 1) << "only the test's own guard is left";
  EXPECT_EQ(calls, 1);
}

TEST_F(SharedPointer, DerivedHandlesBecomeBaseHandles) {
  shared_pointer<Derived> derived(new Derived("x"));
  shared_pointer<Base> base = derived;
  EXPECT_EQ(base.control(), derived.control());
  EXPECT_EQ(derived.references(), 2u);
  EXPECT_TRUE(base == derived);
  derived.reset();
  EXPECT_TRUE(journal.empty());
  base.reset();  // deleted as Base, through the virtual destructor
  EXPECT_EQ(journal, (std::vector<std::string>{"~Derived x", "~x"}));

  shared_pointer<Base> moved = shared_pointer<Derived>(new Derived("y"));
  EXPECT_EQ(moved.references(), 1u);
}

TEST_F(SharedPointer, AssignmentForms) {
  shared_pointer<Base> a(new Base("a"));
  shared_pointer<Base> b(new Base("b"));
  a = a;
  EXPECT_EQ(a.references(), 1u);
  a = std::move(a);
  EXPECT_EQ(a.references(), 1u);
  EXPECT_EQ(a->name, "a");
  a = b;
  EXPECT_EQ(journal, std::vector<std::string>{"~a"});
  EXPECT_EQ(b.references(), 2u);
  shared_pointer<Base> c;
  c = std::move(a);
  EXPECT_FALSE(a);
  EXPECT_EQ(b.references(), 2u);
  c = shared_pointer<Base>();
  EXPECT_EQ(b.references(), 1u);
  b = nullptr;
  EXPECT_EQ(journal, (std::vector<std::string>{"~a", "~b"}));
}

TEST_F(SharedPointer, NullObjectsGiveEmptyHandles) {
  shared_pointer<Base> plain((Base*)nullptr);
  EXPECT_FALSE(plain);
  EXPECT_EQ(plain.control(), nullptr);
  int calls = 0;
  shared_pointer<Base> withDeleter(nullptr, [&calls](Base*) { calls++; });
  EXPECT_FALSE(withDeleter);
  withDeleter.reset();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(plain.data(), nullptr);
}

// A node that holds the only handle to the next node: assigning a handle
// from inside the object that the assignment releases must still work.
TEST_F(SharedPointer, AssignmentFromAHandleOwnedByTheReleasedObject) {
  struct Node {
    ~Node() { journal.push_back("~node"); }
    shared_pointer<Node> next;
    int value = 0;
  };
  shared_pointer<Node> head(new Node);
  head->value = 1;
  head->next = shared_pointer<Node>(new Node);
  head->next->value = 2;
  head = head->next;
  ASSERT_TRUE(head);
  EXPECT_EQ(head->value, 2);
  EXPECT_EQ(head.references(), 1u);
  EXPECT_EQ(journal, std::vector<std::string>{"~node"});
  head.reset();
}

TEST_F(SharedPointer, UniquePointerOwnsAlone) {
  {
    unique_pointer<Base> p(new Base("u"));
    EXPECT_EQ(p->name, "u");
    p = new Base("v");
    EXPECT_EQ(journal, std::vector<std::string>{"~u"});
    p = p.data();
    EXPECT_EQ(journal.size(), 1u) << "assigning the held object again keeps it";
    unique_pointer<Base> q = std::move(p);
    EXPECT_FALSE(p);
    EXPECT_EQ(q->name, "v");
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"~u", "~v"}));

  journal.clear();
  int calls = 0;
  HolderGuard guard;
  {
    unique_pointer<Base> p(nullptr, [&calls, guard](Base* object) { calls++; delete object; });
    p.reset();  // empty: nothing
    EXPECT_EQ(calls, 0);
    p = new Base("w");
    p.reset();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(p);
    p = new Base("z");  // the deleter stays after a reset
  }
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"~w", "~z"}));
  EXPECT_EQ(HolderGuard::alive, 1) << "the destructor frees the deleter's holder";
}
