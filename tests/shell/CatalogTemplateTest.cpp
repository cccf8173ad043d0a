// The catalog templates the build prepares (SQLite only: a PostgreSQL catalog is always made by its steps).
// A catalog made from its template is the catalog the steps make, and a template older than the
// program's schema gets the steps it lacks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sys/Sys.h"
#include "shell/Database.h"

namespace {

const QStringList kCatalogs = {"central", "company", "vacs"};

struct FixedClock {
  FixedClock() { sys::SetClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); }); }
  ~FixedClock() { sys::SetClock({}); }
};

// What a catalog holds: its objects as sqlite_master has them, the rows of each table, and its steps.
QStringList Contents(const QString& file) {
  auto c = db::Connection::Open("sqlite:" + file);
  QStringList out;
  for (db::Recordset rs = c->Query("select type, name, tbl_name, sql from sqlite_master order by type, name");
       !rs.IsEOF(); rs.MoveNext()) {
    out << QStringList{rs["type"].text(), rs["name"].text(), rs["tbl_name"].text(), rs["sql"].text()}.join(" | ");
    if (rs["type"].text() == "table")
      out << "rows " + c->Scalar("select count(*) from \"" + rs["name"].text() + "\"").text();
  }
  for (db::Recordset rs = c->Query("select step, files, applied_at from schema_steps order by step"); !rs.IsEOF();
       rs.MoveNext())
    out << "step " + rs["step"].text() + " | " + rs["files"].text() + " | " + rs["applied_at"].text();
  return out;
}

QList<int> StepsOf(const QByteArray& bytes, const QString& file) {
  QFile f(file);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
  f.close();
  auto c = db::Connection::Open("sqlite:" + file);
  return db::AppliedSchemaSteps(*c);
}

}  // namespace

TEST(CatalogTemplates, MadeFromTheTemplateIsTheCatalogTheStepsMake) {
  FixedClock clock;
  QTemporaryDir dir;
  for (const QString& catalog : kCatalogs) {
    SCOPED_TRACE(catalog.toStdString());
    const QByteArray prepared = CatalogTemplate(catalog);
    ASSERT_FALSE(prepared.isEmpty()) << "this program carries the templates";
    const QString fromTemplate = dir.filePath(catalog + "-template.db"), bySteps = dir.filePath(catalog + "-steps.db");
    OpenNewCatalogFile(fromTemplate, catalog, prepared);
    OpenNewCatalogFile(bySteps, catalog);
    const QStringList made = Contents(bySteps);
    EXPECT_EQ(Contents(fromTemplate), made);
    EXPECT_GT(made.size(), 3);
    // The build made the template again when the program got a new step.
    EXPECT_EQ(StepsOf(prepared, dir.filePath(catalog + "-raw.db")),
              db::AppliedSchemaSteps(*db::Connection::Open("sqlite:" + bySteps)));
  }
}

TEST(CatalogTemplates, TemplateOlderThanTheSchemaGetsTheStepsItLacks) {
  FixedClock clock;
  QTemporaryDir dir;
  for (const QString& catalog : kCatalogs) {
    SCOPED_TRACE(catalog.toStdString());
    // The schema of an older build: the program's steps but the newest.
    const QDir steps(":/schema/" + catalog);
    const QStringList files = steps.entryList({"*.sql"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    const QString newest = files.last().section('_', 0, 0);
    const QString older = dir.filePath(catalog + "-older");
    ASSERT_TRUE(QDir().mkpath(older));
    for (const QString& f : files)
      if (f.section('_', 0, 0) != newest) {
        ASSERT_TRUE(QFile::copy(steps.filePath(f), QDir(older).filePath(f)));
      }
    const QString stale = dir.filePath(catalog + "-stale.db");
    {
      auto c = db::Connection::Open("sqlite:" + stale);
      db::ApplySchemaFolder(*c, older, BaselineSteps(catalog));
      ASSERT_FALSE(db::AppliedSchemaSteps(*c).contains(newest.toInt()));
    }
    QFile staleFile(stale);
    ASSERT_TRUE(staleFile.open(QIODevice::ReadOnly));

    const QString fromTemplate = dir.filePath(catalog + "-template.db"), bySteps = dir.filePath(catalog + "-steps.db");
    OpenNewCatalogFile(fromTemplate, catalog, staleFile.readAll());
    OpenNewCatalogFile(bySteps, catalog);
    EXPECT_EQ(Contents(fromTemplate), Contents(bySteps));
  }
}
