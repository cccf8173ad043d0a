// The grid written to text files: the delimited export with its quoting rules and the tab file, through
// a buffered UTF-8 writer.
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>
#include <cstring>

#include "platform/grid/Spread.h"
#include "platform/grid/SpreadCellText.h"
#include "platform/grid/SpreadState.h"

namespace grid {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// Writes a text file through a small buffer, UTF-8 with a byte-order mark at its start: texts are encoded
// straight into the buffer. A new file appears whole or not at all (QSaveFile); an appended one gets the
// mark only when empty.
class TextFileWriter {
 public:
  TextFileWriter(const QString& file, bool append) : buf_(kBufferSize, Qt::Uninitialized) {
    bool mark = true;
    if (append) {
      auto* f = new QFile(file);
      file_.reset(f);
      if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) return;
      mark = f->size() == 0;
    } else {
      file_ = std::make_unique<QSaveFile>(file);
      if (!file_->open(QIODevice::WriteOnly)) return;
    }
    if (mark) {
      std::memcpy(buf_.data(), kBom.constData(), size_t(kBom.size()));
      used_ = kBom.size();
    }
    ok_ = true;
  }
  void Append(QStringView text) {
    const qsizetype need = utf8_.requiredSpace(text.size());
    if (used_ + need > buf_.size()) {
      Flush();
      if (need > buf_.size()) buf_.resize(need);
    }
    used_ = utf8_.appendToBuffer(buf_.data() + used_, text) - buf_.data();
  }
  // Ends a line: the buffer goes to the file once it holds enough.
  void EndLine(QStringView rowEnd) {
    Append(rowEnd);
    if (used_ >= kFlushAt) Flush();
  }
  // Writes what is left and closes; false when any of it could not be written.
  bool Finish() {
    Flush();
    if (!ok_) return false;
    if (auto* save = qobject_cast<QSaveFile*>(file_.get())) ok_ = save->commit();
    else file_->close();
    return ok_;
  }
  QString Error() const { return file_->errorString(); }

 private:
  void Flush() {
    if (ok_ && used_ > 0 && file_->write(buf_.constData(), used_) != used_) ok_ = false;
    used_ = 0;
  }
  static constexpr qsizetype kFlushAt = 64 * 1024;
  static constexpr qsizetype kBufferSize = 2 * kFlushAt;
  std::unique_ptr<QFileDevice> file_;
  QByteArray buf_;
  qsizetype used_ = 0;
  QStringEncoder utf8_{QStringEncoder::Utf8};
  bool ok_ = false;
};

// Writes a text with every `mark` in it doubled.
void AppendDoubling(TextFileWriter& out, QStringView cell, QStringView mark) {
  qsizetype from = 0;
  for (qsizetype at; (at = cell.indexOf(mark, from)) >= 0; from = at + mark.size()) {
    out.Append(cell.mid(from, at + mark.size() - from));
    out.Append(mark);
  }
  out.Append(cell.mid(from));
}

bool NeedsQuotes(QStringView cell, QStringView colDelim) {
  const char16_t delim = colDelim.size() == 1 ? colDelim.front().unicode() : u'"';
  for (QChar ch : cell) {
    const char16_t u = ch.unicode();
    if (u == u'"' || u == u'\r' || u == u'\n' || u == delim) return true;
  }
  return colDelim.size() > 1 && cell.contains(colDelim);
}

// Writes a cell: enclosed in the cell delimiter when there is one, else quoted only when it holds the
// column delimiter, a quote or a line break.
void AppendCell(TextFileWriter& out, QStringView cell, QStringView cellDelim, QStringView colDelim) {
  if (!cellDelim.isEmpty()) {
    out.Append(cellDelim);
    AppendDoubling(out, cell, cellDelim);
    out.Append(cellDelim);
    return;
  }
  if (!NeedsQuotes(cell, colDelim)) {
    out.Append(cell);
    return;
  }
  out.Append(u"\"");
  AppendDoubling(out, cell, u"\"");
  out.Append(u"\"");
}

void WriteLog(const QString& logFile, const QString& msg) {
  if (logFile.isEmpty()) return;
  QFile f(logFile);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + msg + QStringLiteral("\r\n")).toUtf8());
}

}  // namespace

bool Spread::ExportToTextFile(const QString& file, const QString& cellDelim, const QString& colDelim,
                              const QString& rowDelim, int flags, const QString& logFile) const {
  const QString rowEnd = (rowDelim == QLatin1String("\r") || rowDelim == QLatin1String("\n") ||
                          rowDelim == QLatin1String("\r\n"))
                             ? QStringLiteral("\r\n")
                             : rowDelim;
  std::vector<int> cols;
  if (flags & ExportRowHeaders) cols.push_back(0);
  for (int c = 1; c <= s_->maxCols; ++c)
    if (!s_->cols[c].hidden && ColWidth(c) > 0) cols.push_back(c);
  TextFileWriter out(file, flags & ExportAppend);
  detail::NumberLayout number;
  QString header;
  for (int r = (flags & ExportColHeaders) ? 0 : 1; r <= s_->maxRows; ++r) {
    bool first = true;
    for (int c : cols) {
      QStringView t;
      if ((r == 0 && c > 0) || (c == 0 && r > 0)) {
        header = r == 0 ? detail::HeaderShown(*s_, Qt::Horizontal, c) : detail::HeaderShown(*s_, Qt::Vertical, r);
        t = header;
      } else if (r > 0) {
        t = detail::CellView(*s_, c, r, flags & ExportFormatted, number).view;
      }
      if (!first) out.Append(colDelim);
      first = false;
      AppendCell(out, t, cellDelim, colDelim);
    }
    out.EndLine(rowEnd);
  }
  if (!out.Finish()) {
    WriteLog(logFile, file + QStringLiteral(": ") + out.Error());
    return false;
  }
  return true;
}

bool Spread::SaveTabFile(const QString& file) const {
  TextFileWriter out(file, false);
  detail::NumberLayout number;
  for (int r = 1; r <= s_->maxRows; ++r) {
    for (int c = 1; c <= s_->maxCols; ++c) {
      const QStringView t = detail::CellView(*s_, c, r, true, number).view;
      if (c > 1) out.Append(u"\t");
      AppendCell(out, t, t.contains(u'\t') ? QStringView(u"\"") : QStringView(), u"\t");
    }
    out.EndLine(u"\r\n");
  }
  return out.Finish();
}

}  // namespace grid
