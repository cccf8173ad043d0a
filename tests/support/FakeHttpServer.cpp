/*
 * Serves loopback HTTP on one background thread. The constructor binds a port the system picks and
 * starts Serve, which takes one connection at a time: it reads a whole request, records it under
 * the mutex, asks the handler for the reply, waits out its delay, writes it and closes the
 * connection. Requests and Asked read that record from the test's thread while Serve appends to
 * it. The destructor sets stop_ and shuts the listening socket so that Serve's next poll returns,
 * then joins the thread before closing the socket.
 */
#include "support/FakeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "support/LoadedMachine.h"

namespace testing_support {

// Names are compared without regard to case and the first match's value is returned; an empty
// array when no header has the name.
QByteArray HttpRequest::Header(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

FakeHttpServer::FakeHttpServer(std::function<HttpResponse(const HttpRequest&)> handler) : handler_(std::move(handler)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back into port_.
  addr.sin_port = 0;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listenFd_, 16);
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, so Serve only ever polls a socket that already listens.
  thread_ = std::thread([this] { Serve(); });
}

FakeHttpServer::FakeHttpServer(const QByteArray& html)
    : FakeHttpServer([html](const HttpRequest&) {
        HttpResponse page;
        page.body = html;
        return page;
      }) {}

FakeHttpServer::~FakeHttpServer() {
  stop_ = true;
  ::shutdown(listenFd_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
}

QList<HttpRequest> FakeHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool FakeHttpServer::Asked(const QByteArray& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const HttpRequest& r : requests_)
    if (r.path == path) return true;
  return false;
}

void FakeHttpServer::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 100 ms poll bounds how long a stop_ set by the destructor goes unseen while no client
    // connects.
    if (::poll(&p, 1, 100) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    QByteArray data;
    char buf[4096];
    int headerEnd = -1;
    qsizetype contentLength = 0;
    // A client on a busy machine may be slow to send its request whole.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd q{fd, POLLIN, 0};
      if (::poll(&q, 1, 100) <= 0) continue;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      data.append(buf, n);
      if (headerEnd < 0) {
        headerEnd = data.indexOf("\r\n\r\n");
        if (headerEnd >= 0) {
          // For example, "Content-Length: 42\r" gives, after mid(15) skips the 15 characters of
          // the name and colon, " 42\r", which trims to 42.
          for (const QByteArray& line : data.left(headerEnd).split('\n'))
            if (line.toLower().startsWith("content-length:")) contentLength = line.mid(15).trimmed().toLongLong();
        }
      }
      // Reading ends once the blank line after the headers and contentLength body bytes are in,
      // when the client closes, or at the deadline; a request without a length stops at its
      // headers.
      if (headerEnd >= 0 && data.size() >= headerEnd + 4 + contentLength) break;
    }
    HttpRequest req;
    QList<QByteArray> lines = data.left(headerEnd).split('\n');
    if (!lines.isEmpty()) {
      QList<QByteArray> first = lines[0].trimmed().split(' ');
      if (first.size() >= 2) {
        req.method = first[0];
        req.path = first[1];
      }
      for (int i = 1; i < lines.size(); ++i) {
        int colon = lines[i].indexOf(':');
        if (colon > 0) req.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
      }
    }
    if (headerEnd >= 0) req.body = data.mid(headerEnd + 4, contentLength);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The request is recorded before the handler runs, so Asked sees it even while its answer is
      // still being delayed.
      requests_.append(req);
    }
    HttpResponse resp = handler_(req);
    // A delay ends early when the server stops, so a test that waited out a silence does not wait again.
    const auto answerAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(resp.delayMs);
    while (!stop_ && std::chrono::steady_clock::now() < answerAt)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Each connection carries one request: the reply says Connection: close and the socket is
    // closed after it. " X" only fills the reason phrase.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.status) + " X\r\nContent-Type: " + resp.contentType +
                     "\r\nContent-Length: " + QByteArray::number(resp.body.size()) + "\r\nConnection: close\r\n\r\n" +
                     resp.body;
    qsizetype sent = 0;
    while (sent < out.size()) {
      // send may take less than it was given, so the loop resumes at the offset; MSG_NOSIGNAL
      // turns a client that already left into an error instead of a SIGPIPE.
      ssize_t n = ::send(fd, out.constData() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += n;
    }
    ::close(fd);
  }
}

}  // namespace testing_support
