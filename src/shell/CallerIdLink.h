#pragma once
// The caller-id link of the main window: the outside caller-id and click-to-call service it may be
// given, the link's state for the run, and the text-message notice it fills.
#include <QString>
#include <functional>

// Set when the service reported a successful sign-in (code 200), cleared when another place signed in
// (400); the console reads its text-message history only while it is set.
inline bool gCidLoggedIn = false;
// The text of the last sign-in result the service reported.
inline QString gCidStatusText;

// The number as the caller-id book keys it (blanks at the ends, every "-" and ")" dropped) in `key`, and
// the message that refuses it: empty when it is a telephone number (7 to 12 digits, an area code in
// parentheses allowed).
QString CheckCallerIdNumber(const QString& typed, QString& key);

namespace shell {

// The outside caller-id service: places calls on request and raises its events through the callbacks,
// on the user-interface thread. The main window sets the callbacks when it is given a service.
class CallerIdService {
 public:
  virtual ~CallerIdService() = default;
  // Asks the service to ring the own number and connect it to the number to call; the service's code.
  virtual int SendCTC(const QString& numberToCall, const QString& ownNumber) = 0;

  std::function<void(const QString& caller, const QString& callee, const QString& result, const QString& clSeqno,
                     const QString& miSeqno)>
      EventCID;
  std::function<void(int code)> LoginResult;
  std::function<void(const QString& first, const QString& second, const QString& text, const QString& key)>
      SmsReceived;
};

// The text of a sign-in result code; `known` false (and the text empty) for a code the service does not
// list.
QString CidLoginStatusText(int code, bool* known = nullptr);
// The message box text of a click-to-call result; empty for a code that shows none.
QString ClickToCallMessage(int code);

// What the main window needs of the text-message notice (popSMS알림): its labels, text and record key.
class TextMessageNotice {
 public:
  virtual ~TextMessageNotice() = default;
  virtual void FillNotice(const QString& senderLine, const QString& receiverLine, const QString& text,
                          const QString& key) = 0;
};

}  // namespace shell
