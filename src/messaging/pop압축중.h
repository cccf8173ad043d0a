#pragma once
// The notice shown while an archive is made ("잠시 기다려 주십시오."); nothing opens it yet.
#include "platform/ui/Form.h"

class pop압축중 : public ui::Form {
 public:
  pop압축중();
};
