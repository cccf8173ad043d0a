/*
 * Runs a loopback HTTP listener on a port the kernel picks, with one background thread that takes
 * one connection at a time. For each connection it reads a single request until the headers and
 * the declared Content-Length body have arrived, passes the request to the responder, records it,
 * and replies with Connection: close. The constructor starts the thread only once the port is
 * known. The destructor raises the stop flag and joins. requests() copies the list under the
 * mutex, so the test thread can read it while the server thread appends.
 */
#include "FakeSoapServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

// Compares names case-insensitively and returns the first match, or an empty array when no header
// has that name.
QByteArray FakeRequest::Header(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.toLower() == name.toLower()) return h.second;
  return {};
}

FakeSoapServer::FakeSoapServer(std::function<FakeResponse(const FakeRequest&)> responder)
    : responder_(std::move(responder)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname reads it back into port_ so that url()
  // can name it.
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0)
    throw std::runtime_error("fake server cannot listen");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because Serve reads listenFd_.
  thread_ = std::thread([this] { Serve(); });
}

FakeSoapServer::~FakeSoapServer() {
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
}

QList<FakeRequest> FakeSoapServer::requests() const {
  QMutexLocker lock(&mutex_);
  return requests_;
}

void FakeSoapServer::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms timeout makes the loop look at stop_ again, so the destructor's join waits at most
    // that long when no client is connected.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    QByteArray data;
    char buf[4096];
    int headerEnd = -1;
    qsizetype contentLength = 0;
    for (;;) {
      pollfd q{fd, POLLIN, 0};
      // Two seconds of silence end the read with whatever has arrived. If no blank line came,
      // headerEnd stays -1 and the responder gets an empty FakeRequest.
      if (::poll(&q, 1, 2000) <= 0) break;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      data.append(buf, n);
      if (headerEnd < 0) {
        headerEnd = static_cast<int>(data.indexOf("\r\n\r\n"));
        if (headerEnd >= 0) {
          for (const QByteArray& line : data.left(headerEnd).split('\n'))
            if (line.toLower().startsWith("content-length:")) contentLength = line.mid(15).trimmed().toLongLong();
        }
      }
      // If the headers end at 100 and the length is 42, the read stops at 146 bytes. Without a
      // Content-Length header it stops as soon as the headers are in.
      if (headerEnd >= 0 && data.size() >= headerEnd + 4 + contentLength) break;
    }
    FakeRequest req;
    if (headerEnd >= 0) {
      QList<QByteArray> lines = data.left(headerEnd).split('\n');
      QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      req.method = first.value(0);
      req.path = first.value(1);
      for (int i = 1; i < lines.size(); ++i) {
        int c = static_cast<int>(lines[i].indexOf(':'));
        if (c > 0) req.headers.append({lines[i].left(c).trimmed(), lines[i].mid(c + 1).trimmed()});
      }
      req.body = data.mid(headerEnd + 4, contentLength);
    }
    // The request is recorded before the reply is sent, so a client that has its answer always
    // finds its request in requests().
    FakeResponse resp = responder_(req);
    {
      QMutexLocker lock(&mutex_);
      requests_.append(req);
    }
    // Any status other than 200 gets the reason phrase "Error".
    QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.status) + (resp.status == 200 ? " OK" : " Error") +
                     "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                     QByteArray::number(resp.body.size()) + "\r\nConnection: close\r\n\r\n" + resp.body;
    ::send(fd, out.constData(), out.size(), MSG_NOSIGNAL);
    ::close(fd);
  }
}

}  // namespace testing_support
