// The tests' ports are their holders' alone: scripts/with-postgres and the tests' own servers rely on it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/Ports.h"

namespace {

using testing_support::PortWithNobody;
using testing_support::ReservedPort;

TEST(TestPorts, APortWithNobodyRefusesConnectionsAndCannotBeTaken) {
  const PortWithNobody nobody;
  ASSERT_NE(nobody.port(), 0);
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, quint16(nobody.port()));
  EXPECT_FALSE(s.waitForConnected(5000));
  EXPECT_EQ(s.error(), QAbstractSocket::ConnectionRefusedError);
  QTcpServer server;  // binds as the tests' servers do, with the address reusable
  EXPECT_FALSE(server.listen(QHostAddress::LocalHost, quint16(nobody.port())));
}

// What the script's own lock tool (flock) finds of a port's lock file: true when it could take it.
bool ScriptCouldTake(int port) {
  return QProcess::execute("flock", {"-n", QString("%1/%2").arg(ReservedPort::kPortLocks).arg(port), "true"}) == 0;
}

TEST(TestPorts, AReservedPortIsOutsideTheSystemsRangeAndHeldUntilGivenUp) {
  QFile range("/proc/sys/net/ipv4/ip_local_port_range");
  ASSERT_TRUE(range.open(QIODevice::ReadOnly));
  const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
  int port = 0;
  {
    ReservedPort reserved;
    port = reserved.port();
    ASSERT_NE(port, 0);
    EXPECT_TRUE(port < bounds[0].toInt() || port > bounds[1].toInt()) << port;
    EXPECT_FALSE(ScriptCouldTake(port));
    reserved.Next();
    EXPECT_NE(reserved.port(), port);
    EXPECT_TRUE(ScriptCouldTake(port));
    EXPECT_FALSE(ScriptCouldTake(reserved.port()));
    port = reserved.port();
  }
  EXPECT_TRUE(ScriptCouldTake(port));
}

}  // namespace
