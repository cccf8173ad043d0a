/*
 * An application-wide event filter waits for the first paint of the object with the given name,
 * then writes peak resident memory to BENCH_PEAK_FILE and ends the process.
 */
#pragma once
// Ends a program the moment the named window first paints; its peak memory goes to BENCH_PEAK_FILE.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace bench {

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QString name) : name_(std::move(name)) {}
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() == QEvent::Paint && obj->objectName() == name_) {
      const QByteArray out = qgetenv("BENCH_PEAK_FILE");
      if (!out.isEmpty()) {
        char line[256];
        long kb = 0;
        // kb stays 0 if the status file can't be read or has no VmHWM line; atol skips the spaces
        // before the number.
        if (FILE* s = std::fopen("/proc/self/status", "r")) {
          while (std::fgets(line, sizeof line, s))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
          std::fclose(s);
        }
        if (FILE* f = std::fopen(out.constData(), "w")) {
          std::fprintf(f, "%ld\n", kb);
          std::fclose(f);
        }
      }
      std::fflush(stdout);
      // _exit skips destructors and Qt teardown, so only start-up is measured, and stdout is
      // flushed by hand first.
      _exit(0);
    }
    return false;
  }

 private:
  QString name_;
};

inline void EndOnFirstPaint(QCoreApplication& app, const QString& name) { app.installEventFilter(new FirstPaint(name)); }

}  // namespace bench
