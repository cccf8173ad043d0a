/*
 * Serves fixed bodies over HTTP/1.0 on a loopback port for tests. The constructor binds a
 * listening socket and starts a thread running Run. Run takes one connection at a time, reads it
 * up to the blank line that ends the headers, logs the request path, and answers 200 with the
 * stored body or 404. Set and Requests reach the same page table and log under mutex_, so pages
 * can change while the server runs. The destructor sets stop_ and joins the thread, which sees the
 * flag within one 50 ms poll.
 */
#include "FakeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QUrl>

FakeHttpServer::FakeHttpServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, and getsockname reads the chosen one back for
  // BaseUrl.
  addr.sin_port = 0;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listenFd_, 8);
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Run(); });
}

FakeHttpServer::~FakeHttpServer() {
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
}

void FakeHttpServer::Set(const QString& path, const QByteArray& body) {
  QMutexLocker lock(&mutex_);
  pages_[path] = body;
}

QStringList FakeHttpServer::Requests() {
  QMutexLocker lock(&mutex_);
  return requests_;
}

void FakeHttpServer::Run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // A timeout goes back to the loop test, so stop_ is checked at least every 50 ms even when no
    // client connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    QByteArray request;
    char buf[4096];
    while (!request.contains("\r\n\r\n")) {
      pollfd q{fd, POLLIN, 0};
      // A client silent for 2 s ends the read, and whatever arrived is answered anyway.
      if (::poll(&q, 1, 2000) <= 0) break;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, n);
    }
    // The path is the second space-separated token of the request line, so "GET /a%20b HTTP/1.0"
    // gives "/a%20b", and value(1) gives empty text when there is none. The raw form is logged and
    // the percent-decoded form is looked up.
    QString path = QString::fromLatin1(request.split(' ').value(1));
    QByteArray reply;
    {
      QMutexLocker lock(&mutex_);
      requests_ << path;
      auto it = pages_.find(QUrl::fromPercentEncoding(path.toLatin1()));
      if (it == pages_.end())
        reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      else
        reply = "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(it->size()) +
                "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n" + *it;
    }
    for (qsizetype sent = 0; sent < reply.size();) {
      // MSG_NOSIGNAL keeps a client that closed early from raising SIGPIPE, and a short send
      // continues from sent.
      ssize_t n = ::send(fd, reply.constData() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += n;
    }
    ::close(fd);
  }
}
