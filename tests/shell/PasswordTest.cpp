// Password hashes: Argon2id through libsodium, the older PBKDF2 values checked against a published
// vector, the bounds on stored parameters and the rule for a new password.
#include <gtest/gtest.h>

#include "shell/Password.h"

namespace {

// RFC 7914, section 11: PBKDF2-HMAC-SHA256(P = "Password", S = "NaCl", c = 80000, dkLen = 64), in the
// form the earlier version stored it.
// A shorter key is the vector's first bytes.
QString Rfc7914Pbkdf2(int iterations = 80000, int keyBytes = 64) {
  const QByteArray key = QByteArray::fromHex(
      "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
      "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d").left(keyBytes);
  return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
      .arg(iterations)
      .arg(QString::fromLatin1(QByteArray("NaCl").toBase64()), QString::fromLatin1(key.toBase64()));
}

}  // namespace

TEST(Password, Argon2idHashesAreSaltedAndVerify) {
  const QString h1 = password::Hash("비밀1234");
  const QString h2 = password::Hash("비밀1234");
  EXPECT_TRUE(h1.startsWith("$argon2id$v=19$m=65536,t=2,p=1$")) << h1.toStdString();
  EXPECT_NE(h1, h2);
  EXPECT_FALSE(h1.contains("비밀1234"));
  EXPECT_TRUE(password::IsHash(h1));
  EXPECT_FALSE(password::NeedsRehash(h1));
  EXPECT_TRUE(password::Verify("비밀1234", h1));
  EXPECT_TRUE(password::Verify("비밀1234", h2));
  EXPECT_FALSE(password::Verify("비밀1235", h1));
  EXPECT_FALSE(password::Verify("비밀1234 ", h1));
  EXPECT_FALSE(password::Verify("", h1));
}

TEST(Password, OlderPbkdf2ValueVerifiesAgainstThePublishedVectorAndAsksForARehash) {
  const QString stored = Rfc7914Pbkdf2();
  EXPECT_TRUE(password::Verify("Password", stored));
  EXPECT_FALSE(password::Verify("password", stored));
  // Keys of one block, part of a block and part of the second block.
  for (int bytes : {32, 20, 45}) EXPECT_TRUE(password::Verify("Password", Rfc7914Pbkdf2(80000, bytes))) << bytes;
  EXPECT_FALSE(password::IsHash(stored));
  EXPECT_TRUE(password::NeedsRehash(stored));
}

TEST(Password, StoredParametersOutsideTheBoundsAreRefusedUnverified) {
  // The same key under an iteration count out of bounds is not even tried.
  EXPECT_FALSE(password::Verify("Password", Rfc7914Pbkdf2(10)));
  EXPECT_FALSE(password::Verify("Password", Rfc7914Pbkdf2(50000000)));
  EXPECT_FALSE(password::Verify("Password", "pbkdf2-sha256$80000$$"));
  EXPECT_FALSE(password::Verify("Password", "pbkdf2-sha256$80000$!!$!!"));
  // An Argon2id value asking for 4 GiB, 100 passes, other lanes or another variant is refused.
  const QString h = password::Hash("Password");
  QString huge = h;
  huge.replace("m=65536", "m=4194304");
  QString slow = h;
  slow.replace("t=2", "t=100");
  QString lanes = h;
  lanes.replace("p=1", "p=4");
  QString argon2i = h;
  argon2i.replace("$argon2id$", "$argon2i$");
  for (const QString& s : {huge, slow, lanes, argon2i}) {
    EXPECT_FALSE(password::IsHash(s)) << s.toStdString();
    EXPECT_FALSE(password::Verify("Password", s)) << s.toStdString();
  }
  // A weaker one within bounds verifies and is replaced.
  QString weak = h;
  weak.replace("t=2", "t=1");
  EXPECT_TRUE(password::IsHash(weak));
  EXPECT_TRUE(password::NeedsRehash(weak));
}

TEST(Password, OlderPlainTextValuesCompareAsTheSignInAlwaysDid) {
  EXPECT_TRUE(password::Verify("7259", "7259  "));
  EXPECT_TRUE(password::NeedsRehash("7259  "));
  EXPECT_FALSE(password::Verify("7259 ", "7259"));
  EXPECT_FALSE(password::Verify("ABC", "abc"));
  EXPECT_FALSE(password::Verify("", "   "));
  EXPECT_FALSE(password::Verify(" ", "   "));  // blanks only are never matched
  EXPECT_FALSE(password::Verify("", ""));
}

TEST(Password, NewPasswordNeedsFourCharactersAsAReaderCountsThem) {
  struct Case { const char* text; bool ok; } cases[] = {
      {"abcd", true},  {"abc", false},     {"비밀번호", true}, {"비밀번", false}, {"😀😀", false},
      {"😀😀😀😀", true}, {"    ", false},    {" \t  \u3000", false}, {"ab d", true},  {"", false},
      {"e\u0301e\u0301e\u0301", false},  // three accented letters written with combining marks
  };
  for (const auto& c : cases) EXPECT_EQ(password::IsAcceptableNew(QString::fromUtf8(c.text)), c.ok) << c.text;
}

TEST(Password, GeneratedPasswordsAreLongRandomAndAcceptable) {
  const QString a = password::Generate();
  const QString b = password::Generate();
  EXPECT_EQ(a.size(), 16);
  EXPECT_NE(a, b);
  EXPECT_TRUE(password::IsAcceptableNew(a));
  for (QChar c : a) EXPECT_FALSE(QStringLiteral("0O1lI").contains(c)) << a.toStdString();
}
