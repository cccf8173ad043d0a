// A stand-in for the message gate's client library x_msggate_d: it exports the gate's functions, records
// every call with its arguments, answers as the test sets it, and while an account is bound acknowledges
// each submitted job from a thread of its own, as the real library does.
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Exported with C names and default visibility so that a loader finds them by their plain names.
#define EXPORT extern "C" __attribute__((visibility("default")))

using SubmitCallback = int (*)(const char*, const char*, const char*, int, int, int);

namespace {

// One mutex guards the call log, the job queue, the binding state and the submit count, which the
// calling threads and the worker all share.
std::mutex mutex;
std::vector<std::string> calls;
int bindResult = 1, unbindResult = 1, statusResult = 1, infoResult = 1;
std::vector<int> submitResults;  // one per submit in turn; 1 when they run out
int submits = 0;
// These are copied to money_status's outputs in order. Only index 2 changes, set by
// fake_gate_set_pro_status and reset to 0.
int status[5] = {100, 200, 0, 5000, 300};
std::string user[4] = {"0303012345", "ABC", "nick", "01012345678"};
int userPad = 0;  // NULs and blanks written after the user name

// The acknowledging thread of a bound account.
std::thread worker;
std::condition_variable wake;
std::deque<int> jobs;
bool running = false;
SubmitCallback onSubmit = nullptr;
std::string boundUser;

void Record(std::string line) {
  std::lock_guard<std::mutex> lock(mutex);
  calls.push_back(std::move(line));
}

std::string S(const char* s) { return s ? s : "<null>"; }
std::string N(long v) { return std::to_string(v); }

// The worker leaves only once it is stopped and the queue is empty, so jobs queued before unbind
// are still acknowledged. It copies the callback and the user under the lock and calls without it,
// so a callback can itself call into the gate. A job's number is the submit's 1-based count.
void Acknowledge() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    wake.wait(lock, [] { return !running || !jobs.empty(); });
    if (jobs.empty()) return;
    const int job = jobs.front();
    jobs.pop_front();
    SubmitCallback cb = onSubmit;
    const std::string id = boundUser;
    lock.unlock();
    if (cb) cb(id.c_str(), "domain", "phone", 1, job, 0);
    lock.lock();
  }
}

// running is cleared under the lock before notifying, so the worker's wait sees it. Calling this
// with no worker does nothing, because the thread is not joinable.
void Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    running = false;
  }
  wake.notify_all();
  if (worker.joinable()) worker.join();
}

// Fills the buffer with blanks, then writes the text and a NUL after it. For example, "ABC" in 40
// gives A, B, C, NUL, then blanks.
void Copy(char* buffer, const std::string& s, int size) {
  std::memset(buffer, ' ', size);
  std::strncpy(buffer, s.c_str(), size);
  buffer[std::min<int>(int(s.size()), size)] = '\0';
}

}  // namespace

EXPORT int fn_x_bind(int mode, const char* id, const char* pwd, const char* domain, int ack, SubmitCallback cb, int report,
                     void* reportCb, int* out) {
  Record("bind\t" + N(mode) + "\t" + S(id) + "\t" + S(pwd) + "\t" + S(domain) + "\t" + N(ack) + "\t" + N(report) + "\t" +
         (cb ? "cb" : "none") + "\t" + (reportCb ? "cb" : "none"));
  if (out) *out = 0;
  // A failing bind starts no worker and leaves any earlier binding running.
  if (bindResult != 1) return bindResult;
  // The old worker must be joined first, since assigning to a joinable std::thread ends the
  // program.
  Stop();
  std::lock_guard<std::mutex> lock(mutex);
  running = true;
  onSubmit = cb;
  boundUser = S(id);
  worker = std::thread(Acknowledge);
  return 1;
}

EXPORT int fn_x_unbind(const char* id, const char* pwd) {
  Record("unbind\t" + S(id) + "\t" + S(pwd));
  Stop();  // pending acknowledgements go out first
  return unbindResult;
}

EXPORT int fn_x_money_status(const char* id, const char* domain, const char* phone, const char* ip, int* mainCode,
                             int* subCode, int* pro, int* avail, int* reserved, int* x1, int* x2, int* x3, int* x4,
                             int* x5, int* x6, int* result) {
  Record("money_status\t" + S(id) + "\t" + S(domain) + "\t" + S(phone) + "\t" + S(ip));
  if (statusResult != 1) return statusResult;
  *mainCode = status[0];
  *subCode = status[1];
  *pro = status[2];
  *avail = status[3];
  *reserved = status[4];
  // The six extra outputs are always zeroed.
  for (int* x : {x1, x2, x3, x4, x5, x6}) *x = 0;
  *result = 0;
  return 1;
}

EXPORT int fn_x_user_info(const char* id, const char* domain, const char* phone, const char* ip, char* phoneOut,
                          char* name, char* nick, char* mobile, int* result) {
  Record("user_info\t" + S(id) + "\t" + S(domain) + "\t" + S(phone) + "\t" + S(ip));
  if (infoResult != 1) return infoResult;
  Copy(phoneOut, user[0], 20);
  Copy(name, user[1], 40);
  // This overwrites the NUL that Copy put after the name. For example, "ABC" with padding 3
  // becomes "ABC", two blanks, three NULs, then Copy's blanks up to 40.
  if (userPad > 0) {
    // A NUL right after the name would end the text: pad with blanks, then NULs, then blanks again.
    std::memset(name + user[1].size(), ' ', 2);
    std::memset(name + user[1].size() + 2, 0, userPad);
  }
  Copy(nick, user[2], 40);
  Copy(mobile, user[3], 20);
  *result = 0;
  return 1;
}

EXPORT int fn_x_submit(int type, const char* id, const char* domain, const char* phone, const char* ip, int msgId,
                       const char* subject, const char* sendTime, const char* callback, int destCount,
                       const char* dest, const char* content, int fileCount, const char* file) {
  Record("submit\t" + N(type) + "\t" + S(id) + "\t" + S(domain) + "\t" + S(phone) + "\t" + S(ip) + "\t" + N(msgId) +
         "\t" + S(subject) + "\t" + S(sendTime) + "\t" + S(callback) + "\t" + N(destCount) + "\t" + S(dest) + "\t" +
         S(content) + "\t" + N(fileCount) + "\t" + S(file));
  std::lock_guard<std::mutex> lock(mutex);
  // Each submit takes the next result in turn and is counted even when it fails, so job numbers
  // always equal the submit count.
  const int rc = submits < int(submitResults.size()) ? submitResults[submits] : 1;
  ++submits;
  // Only a successful submit while bound queues an acknowledgement.
  if (rc == 1 && running) {
    jobs.push_back(submits);
    wake.notify_all();
  }
  return rc;
}

// ---- what the tests set and read ----

EXPORT void fake_gate_reset() {
  // The worker is stopped before the state is cleared. Status entries other than index 2 and the
  // user texts are not reset.
  Stop();
  std::lock_guard<std::mutex> lock(mutex);
  calls.clear();
  bindResult = unbindResult = statusResult = infoResult = 1;
  submitResults.clear();
  submits = 0;
  status[2] = 0;
  userPad = 0;
}

EXPORT void fake_gate_set_results(int bind, int unbind, int status, int info) {
  bindResult = bind;
  unbindResult = unbind;
  statusResult = status;
  infoResult = info;
}

EXPORT void fake_gate_set_submit_results(const int* results, int n) { submitResults.assign(results, results + n); }

EXPORT void fake_gate_set_pro_status(int pro) { status[2] = pro; }

EXPORT void fake_gate_set_user_padding(int nuls) { userPad = nuls; }

EXPORT int fake_gate_call_count() {
  std::lock_guard<std::mutex> lock(mutex);
  return int(calls.size());
}

EXPORT const char* fake_gate_call(int i) {
  std::lock_guard<std::mutex> lock(mutex);
  // An out-of-range index gives an empty string. A returned pointer stays valid only while the log
  // is unchanged.
  return i >= 0 && i < int(calls.size()) ? calls[i].c_str() : "";
}
