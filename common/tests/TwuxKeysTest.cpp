/*
 * Unit tests for the node key classes. They cover how each class compares two keys, writes its key
 * as text, and accepts or refuses a new key, and how keyless, pointer, data and wrapper nodes
 * behave. The Open template reaches the protected two-key comparison. List-level checks go through
 * a TwuxList_base built with nullptr: its GetOwner supplies the chain each test fills and then
 * empties with DeleteAll. One test gathers every case-insensitive result twice, under the C locale
 * and then under a Latin-1 locale if one is installed, and requires both runs to match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AlphanumComp.h"
#include "CommaDecimalLocale.h"
#include "TestNodes.h"
#include "TwuxKeys.h"
#include "TwuxList_base.h"

namespace {

// Key classes whose comparison is protected, opened for the tests.
template <class Base, class K>
struct Open : Base {
  // Forwards to the protected keycomp2, so a test can compare any two keys without either being
  // the node's own key.
  keycomp_result Compare(K a, K b) { return this->keycomp2(a, b); }
};

TEST(StdStrKey, ComparesCaseInsensitivelyInNaturalOrder) {
  Open<TwuxStdStrKey_nocase, std::string> node;
  EXPECT_EQ(node.Compare("Parcel7", "parcel7"), kcEqual);
  EXPECT_EQ(node.Compare("parcel10", "parcel9"), kcGreater);
  EXPECT_EQ(node.Compare("parcel9", "parcel10"), kcSmaller);
  // A leading space does not count here: the two texts compare equal.
  EXPECT_EQ(node.Compare(" parcel9", "parcel9"), kcEqual);

  ASSERT_TRUE(node.SetKeyVal("Lot 9"));
  // keycomp tells where the argument stands against the node's own key, so "lot 10" comes out
  // greater than "Lot 9"; keytostr gives the key back with its stored case.
  EXPECT_EQ(node.keycomp("lot 10"), kcGreater);
  EXPECT_EQ(node.keytostr(), "Lot 9");
}

// Texts whose order would change if the case-insensitive keys folded by the
// C library under a Latin-1 locale: there 0xC4 (A with diaeresis) and 0xE4
// are one letter in two cases, and 0xDF has no capital.
const std::vector<std::string> kLatin1Texts = {"\xE4pfel",
                                               "\xC4pfel",
                                               "Apfel",
                                               "apfel",
                                               "\xD6l",
                                               "\xF6l",
                                               "Ol",
                                               "\xDF",
                                               "ss",
                                               "B\xC4r",
                                               "b\xE4r",
                                               "Bar",
                                               "\xC4",
                                               "\xE4",
                                               "x\xC4"
                                               "10",
                                               "X\xE4"
                                               "9",
                                               "Zebra",
                                               "zebra",
                                               "_",
                                               "-\xC4",
                                               "-\xE4",
                                               "\xC0\xE0",
                                               "\xE0\xC0",
                                               ""};

// What the case-insensitive keys make of those texts under the process
// locale of the moment: the order of a keyed list built from them (a text
// equal to one already in it is refused), and every pairwise comparison.
struct NoCaseResults {
  // Keys in chain order after every text was offered with replace off, so of texts that compare
  // equal only the first offered is kept.
  std::vector<std::string> listOrder;
  // To_Lower of each text, in the order of kLatin1Texts.
  std::vector<std::string> lowered;
  // Row a * n + b holds text a against text b, where n is the number of texts, so an index i maps
  // back to texts i / n and i % n.
  std::vector<std::vector<int>> pairs;  // per pair: keycomp2, nocase, StringKeyComp, exact
};

// Builds a fresh chain on each call, so the results depend only on the locale in force during that
// call; every ordered pair is compared, including each text against itself.
NoCaseResults ResultsUnderTheProcessLocale() {
  NoCaseResults results;
  TwuxList_base<TwuxStdStrKey_nocase, std::string> funcs(nullptr);
  auto* owner = funcs.GetOwner();
  for (const std::string& text : kLatin1Texts) {
    auto* node = new TwuxStdStrKey_nocase();
    // A text equal to one already listed is refused and its node is left unlinked, so the node is
    // deleted here rather than leaked.
    if (!funcs.KeyIntoList(owner, node, text, false)) delete node;
  }
  for (auto* n = funcs.GetFirst(owner); n != nullptr; n = funcs.GetNext(n))
    results.listOrder.push_back(n->getkey());
  // Frees the listed nodes before the comparisons, so nothing is left from one run to the next.
  EXPECT_TRUE(funcs.DeleteAll(owner));

  Open<TwuxStdStrKey_nocase, std::string> key;
  for (const std::string& a : kLatin1Texts) {
    results.lowered.push_back(To_Lower(a));
    for (const std::string& b : kLatin1Texts) {
      // The key comparison is cast to int so that all four results sit in one vector and whole
      // rows can be compared with ==.
      results.pairs.push_back({static_cast<int>(key.Compare(a, b)),
                               alphanumcomp_nocase(a.c_str(), b.c_str()), StringKeyComp(a, b, true),
                               alphanumcomp(a.c_str(), b.c_str())});
    }
  }
  return results;
}

TEST(NoCaseKeys, OrderDoesNotDependOnTheProcessLocale) {
  NoCaseResults underC;
  {
    // The C results are taken inside this block, so the ProcessLocale object lives only while they
    // are gathered.
    wuxtest::ProcessLocale c({"C"});
    // Confirms the switch took effect before these results are used as the baseline.
    ASSERT_EQ(c.installedName(), "C");
    underC = ResultsUnderTheProcessLocale();
  }
  // Only ASCII letters fold: the two cases of A with diaeresis are two keys.
  const auto& order = underC.listOrder;
  EXPECT_EQ(std::count(order.begin(), order.end(), "\xC4pfel"), 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), "\xE4pfel"), 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), "apfel"), 0);  // "Apfel" came first

  // An empty installedName means none of the tried names could be set, and the rest is skipped.
  wuxtest::Latin1Locale latin1;
  if (latin1.installedName().empty())
    GTEST_SKIP() << "no Latin-1 locale is installed (looked for " << latin1.triedNames() << ")";
  // Checks that the C library now folds 0xC4 to 0xE4; otherwise the second run would not differ
  // from the first, and equal results would prove nothing.
  ASSERT_EQ(std::tolower(0xC4), 0xE4) << "the C library is not under " << latin1.installedName();
  const NoCaseResults underLatin1 = ResultsUnderTheProcessLocale();
  // The keys must give the same list, the same lowering and the same pairwise results as under C.
  EXPECT_EQ(underLatin1.listOrder, underC.listOrder);
  EXPECT_EQ(underLatin1.lowered, underC.lowered);
  const std::size_t n = kLatin1Texts.size();
  for (std::size_t i = 0; i < underC.pairs.size(); ++i) {
    // The failure message names the pair: row i / n is the left text and i % n the right one, so
    // index n + 2 is text 1 against text 2.
    EXPECT_EQ(underLatin1.pairs[i], underC.pairs[i])
        << '"' << kLatin1Texts[i / n] << "\" against \"" << kLatin1Texts[i % n] << '"';
  }
}

TEST(StringKeys, ByteAndAlphaOrderDoNotFoldCase) {
  Open<TwuxStringKey, const char*> bytes;
  Open<TwuxAlphaKey, const char*> alpha;
  // Neither class folds case: "B" is byte 0x42 and "a" is 0x61, so "B" sorts first.
  EXPECT_EQ(bytes.Compare("B", "a"), kcSmaller);
  EXPECT_EQ(alpha.Compare("B", "a"), kcSmaller);
  EXPECT_EQ(bytes.Compare("x10", "x9"), kcSmaller);  // byte order
  EXPECT_EQ(alpha.Compare("x10", "x9"), kcGreater);  // natural order
  EXPECT_EQ(bytes.Compare("same", "same"), kcEqual);

  const char* text = "Road";
  ASSERT_TRUE(alpha.SetKeyVal(text));
  EXPECT_EQ(alpha.keytostr(), "Road");
}

TEST(NumericKey, OrdersByValueAndWritesItsKey) {
  TwuxNumericKey<double> d;
  EXPECT_EQ(d.keycomp2(2.0, 1.0), kcGreater);
  EXPECT_EQ(d.keycomp2(1.0, 2.0), kcSmaller);
  // A NaN argument is neither greater nor smaller than 1.0, so it comes out kcEqual.
  EXPECT_EQ(d.keycomp2(std::nan(""), 1.0), kcEqual);

  ASSERT_TRUE(d.SetKeyVal(1e-21));
  // A value as small as 1e-21 is written as "0", while 1234567 is written in exponent form with
  // six significant digits, 1.23457e+06.
  EXPECT_EQ(d.keytostr(), "0");
  ASSERT_TRUE(d.SetKeyVal(0.5));
  EXPECT_EQ(d.keytostr(), "0.5");
  ASSERT_TRUE(d.SetKeyVal(1234567.0));
  EXPECT_EQ(d.keytostr(), "1.23457e+06");

  TwuxNumericKey<unsigned int> u;
  // The largest 32-bit unsigned value is written in full, with no sign or exponent.
  ASSERT_TRUE(u.SetKeyVal(4294967295u));
  EXPECT_EQ(u.keytostr(), "4294967295");
  IntStrObj i;
  ASSERT_TRUE(i.SetKeyVal(-42));
  EXPECT_EQ(i.keytostr(), "-42");
  // Neither SetKeyVal nor keytostr fills the str member.
  EXPECT_TRUE(i.str.empty());
}

TEST(NumericKey, RefusesNotANumber) {
  TwuxNumericKey<double> d;
  ASSERT_TRUE(d.SetKeyVal(3.0));
  // The refused NaN leaves the earlier key 3.0 in place.
  EXPECT_FALSE(d.SetKeyVal(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(d.getkey(), 3.0);
}

TEST(NodeOperators, TellWhereAKeyStands) {
  wuxtest::IntNode five(5);
  // The operators read node against argument, so five < 7 holds, while keycomp(7) reports the
  // argument as kcGreater.
  EXPECT_TRUE(five < 7);
  EXPECT_FALSE(five > 7);
  EXPECT_EQ(five.keycomp(7), kcGreater);
  EXPECT_TRUE(five > 3);
  EXPECT_TRUE(five == 5);
  EXPECT_TRUE(five != 6);
}

TEST(KeylessNodes, QueueAndStackOrderOthersAfterOrBefore) {
  Open<TwuxQueObj, TwuxNoKey*> p, q;
  Open<TwuxStackObj, TwuxNoKey*> s, t;
  Open<TwuxNoKey, TwuxNoKey*> bare;
  // Against any other node a queue node answers kcGreater and a stack node kcSmaller, which the
  // list tests show puts queue nodes in arrival order and stack nodes in reverse; a bare TwuxNoKey
  // finds every key equal.
  EXPECT_EQ(p.Compare(&p, &p), kcEqual);
  EXPECT_EQ(p.Compare(&p, &q), kcGreater);
  EXPECT_EQ(s.Compare(&s, &s), kcEqual);
  EXPECT_EQ(s.Compare(&s, &t), kcSmaller);
  EXPECT_EQ(bare.Compare(&p, &s), kcEqual);
  // A keyless node's key is its own address, and that key has no text form.
  EXPECT_EQ(p.getkey(), &p);
  EXPECT_TRUE(p.keytostr().empty());

  // A copy is keyed by its own address.
  Open<TwuxQueObj, TwuxNoKey*> copy(p);
  EXPECT_EQ(copy.getkey(), &copy);
}

// A keyless node keeps its own address as its key: asking for another key
// is refused and changes nothing, asking for its own is accepted.
TEST(KeylessNodes, KeepTheirOwnAddressAsKey) {
  TwuxQueObj p, q;
  EXPECT_FALSE(p.SetKeyVal(&q));
  // A null key is refused just like another node's address.
  EXPECT_FALSE(p.SetKeyVal(nullptr));
  EXPECT_EQ(p.getkey(), &p);
  EXPECT_TRUE(p.SetKeyVal(&p));
  EXPECT_EQ(p.getkey(), &p);
}

// A node's to-be-deleted flag and its link to the next node are kept in one
// word: setting either leaves the other as it was.
TEST(NodeLinks, TheDeleteFlagAndTheNextNodeAreKeptApart) {
  // Opens the protected setnext so nodes can be linked by hand without a list.
  struct Linkable : TwuxQueObj {
    void Link(TwuxObj<TwuxNoKey*>* n) { setnext(n); }
  };
  Linkable a, b, c;
  a.Link(&b);
  a.set_tobeDeleted(true);
  EXPECT_EQ(a.GetNext(), &b);
  EXPECT_TRUE(a.get_tobeDeleted());
  a.Link(&c);
  EXPECT_EQ(a.GetNext(), &c);
  EXPECT_TRUE(a.get_tobeDeleted());
  // A null next link must not clear the flag either.
  a.Link(nullptr);
  EXPECT_EQ(a.GetNext(), nullptr);
  EXPECT_TRUE(a.get_tobeDeleted());
  a.Link(&b);
  a.set_tobeDeleted(false);
  EXPECT_EQ(a.GetNext(), &b);
  EXPECT_FALSE(a.get_tobeDeleted());
  // Setting a's flag never reached the node it links to.
  EXPECT_FALSE(b.get_tobeDeleted());
}

TEST(PtrKey, ComparesAddressesAsUnsignedNumbers) {
  WuxPtrKey k;
  int cells[2];
  // &cells[1] lies above &cells[0] in the array, so it compares kcGreater.
  EXPECT_EQ(k.keycomp2(&cells[1], &cells[0]), kcGreater);
  EXPECT_EQ(k.keycomp2(&cells[0], &cells[1]), kcSmaller);
  EXPECT_EQ(k.keycomp2(&cells[0], &cells[0]), kcEqual);
  EXPECT_TRUE(k.keytostr().empty());
}

TEST(DataNodes, CarryCodeAndDataType) {
  WuxStrCode2 code;
  EXPECT_EQ(code.Code(), -1);
  EXPECT_TRUE(code.KeyStr().empty());
  code.SetKeyVal("Dashed");
  code.set_Code(7);
  EXPECT_EQ(code.KeyStr(), "Dashed");
  EXPECT_EQ(code.Code(), 7);

  // The constructor argument is what dataType returns.
  TwuxDataObj data(3);
  EXPECT_EQ(data.dataType(), 3);
}

TEST(DataNodes, DefaultNamedCodeIsOneUnlinkedItemWithCodeMinusOne) {
  WuxStrCode2* item = strcode2_default();
  ASSERT_NE(item, nullptr);
  // Repeated calls hand back the same object.
  EXPECT_EQ(item, strcode2_default());
  EXPECT_EQ(item->Code(), -1);
  EXPECT_TRUE(item->KeyStr().empty());
  // The shared default item is not linked into any list.
  EXPECT_FALSE(item->inList());
}

TEST(LinkedNode, KeepsItsKeyWhileLinked) {
  TwuxList_base<wuxtest::IntNode, int> funcs(nullptr);
  auto* owner = funcs.GetOwner();
  auto* node = new wuxtest::IntNode(5);
  ASSERT_TRUE(funcs.KeyIntoList(owner, node, 5, false));
  EXPECT_TRUE(node->inList());
  EXPECT_EQ(node->get_Owner(), owner);
  // While linked, a node refuses SetKeyVal, so its key cannot fall out of step with its place in
  // the chain; a linked node is re-keyed through KeyIntoList instead.
  EXPECT_FALSE(node->SetKeyVal(9));
  EXPECT_EQ(node->getkey(), 5);
  EXPECT_EQ(funcs.GetFirst(owner), node);
  EXPECT_TRUE(funcs.DeleteAll(owner));
}

struct Data {
  // Adds one to the shared counter when destroyed, so the test can see when a wrapper deleted its
  // data.
  explicit Data(int* destroyed) : destroyed(destroyed) {}
  virtual ~Data() { ++*destroyed; }
  int* destroyed;
};

TEST(WrapNode, OwnsItsDataObject) {
  using Wrap = TwuxObj_wrap<Data, TwuxStdStrKey_nocase>;
  int destroyed = 0;
  TwuxList_base<Wrap, std::string> funcs(nullptr);
  auto* owner = funcs.GetOwner();
  auto* a = new Wrap(new Data(&destroyed));
  auto* b = new Wrap(new Data(&destroyed));
  ASSERT_TRUE(funcs.KeyIntoList(owner, a, "a", false));
  ASSERT_TRUE(funcs.KeyIntoList(owner, b, "b", false));
  // GetNext_data goes from a wrapper to the data object of the next wrapper, and gives null at the
  // tail.
  EXPECT_EQ(a->GetNext_data(), b->DataPtr());
  EXPECT_EQ(b->GetNext_data(), nullptr);

  // "A" finds the node keyed "a" because the key ignores case, and deleting the wrapper destroys
  // its data object too.
  EXPECT_TRUE(funcs.DeleteOne(owner, "A", false));
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(funcs.DeleteAll(owner));
  EXPECT_EQ(destroyed, 2);

  delete new Wrap(nullptr);  // nothing to delete, nothing breaks
}

}  // namespace
