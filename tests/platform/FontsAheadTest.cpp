// A program whose fonts are read ahead on a thread finds the same fonts, and measures text the
// same, as one whose fonts Qt reads on its own; and it ends cleanly wherever it ends: without an
// application, or with one that goes while the thread is still filling the font database.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

struct HelperRun {
  int exitCode = -1;
  QString out;
};

HelperRun helper(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(FONTS_HELPER), args);
  HelperRun r;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  return r;
}

TEST(FontsAhead, TheProgramFindsTheFontsAndMeasuresTextAsWithoutIt) {
  const HelperRun plain = helper({QStringLiteral("plain")});
  const HelperRun ahead = helper({QStringLiteral("ahead")});
  ASSERT_EQ(plain.exitCode, 0);
  ASSERT_EQ(ahead.exitCode, 0);
  const QStringList lines = plain.out.split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 2);
  EXPECT_FALSE(lines[0].isEmpty()) << "no font families";
  EXPECT_NE(lines[1], QStringLiteral("0.0000 0.0000 0.0000 0.0000"));
  EXPECT_EQ(ahead.out, plain.out);
}

TEST(FontsAhead, TheProgramEndsWithoutAnApplicationAndWhileTheDatabaseFills) {
  for (const char* then : {"none", "quit"})
    for (int k = 0; k < 5; ++k) EXPECT_EQ(helper({QStringLiteral("ahead"), QString::fromLatin1(then)}).exitCode, 0) << then;
}

}  // namespace
