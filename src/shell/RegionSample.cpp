#include "shell/RegionSample.h"

#include <QFile>
#include <QStringList>

bool LoadRegionSampleIfEmpty(db::Connection& central) {
  if (!central.Query("select SIDO from 우편주소 limit 1").IsEOF()) return false;
  QFile file(":/regions_sample.csv");
  if (!file.open(QIODevice::ReadOnly))
    throw db::Error(db::kErrCommand, QStringLiteral("지역 견본을 읽을 수 없습니다."));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  db::Transaction t(central);
  // The first line names the columns; the sample ranks like the base rows, above places users add.
  for (int i = 1; i < lines.size(); ++i) {
    const QStringList f = lines[i].trimmed().split(',');
    if (f.size() != 3) continue;
    central.Execute("insert into 우편주소 (SIDO, GUGUN, DONG, 삭제가능, 정렬순서) values (?, ?, ?, 0, 1)",
                    {db::NotNull(f[0]), db::NotNull(f[1]), db::NotNull(f[2])});
  }
  t.Commit();
  return true;
}
