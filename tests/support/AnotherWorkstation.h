#pragma once
// Two workstations in one test: another workstation, with its own connection to the same catalog, acts
// once just before the first statement of this one that `when` picks (a BEGIN, an UPDATE ...), which is
// where a race between the two would fall. The hook goes again when the object does.
#include <QString>
#include <functional>

#include "platform/db/Db.h"

namespace testing_support {

class AnotherWorkstation {
 public:
  AnotherWorkstation(const db::ConnectionPtr& same, std::function<bool(const QString& sql)> when,
                     std::function<void(db::Connection& other)> act)
      : other_(db::Connection::Open(same->description())) {
    db::SetStatementHook([this, when = std::move(when), act = std::move(act)](const QString& sql) {
      if (acted_ || !when(sql)) return;
      acted_ = true;
      act(*other_);
    });
  }
  ~AnotherWorkstation() { db::SetStatementHook({}); }
  AnotherWorkstation(const AnotherWorkstation&) = delete;
  AnotherWorkstation& operator=(const AnotherWorkstation&) = delete;

  bool Acted() const { return acted_; }

 private:
  db::ConnectionPtr other_;
  bool acted_ = false;
};

}  // namespace testing_support
