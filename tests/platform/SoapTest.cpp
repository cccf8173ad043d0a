/*
 * Checks the SOAP envelope builder and the reply parser. A built envelope must parse back as
 * namespaced XML with the operation under Body. Each parsed reply is reported as a result, as a
 * fault, or as neither.
 */
#include <gtest/gtest.h>

#include <QDomDocument>

#include "platform/net/Soap.h"

namespace {

TEST(SoapClientTest, EnvelopeKeepsEmptyArgumentsAndEscapesText) {
  QByteArray env = net::SoapEnvelope("urn:x", "Op", {{"A", "<&>"}, {"B", ""}});
  QDomDocument doc;
  // Namespace processing is turned on so that localName below is the unprefixed element name, and
  // a failed parse stops the test before any lookups on null elements.
  ASSERT_TRUE(doc.setContent(env, true));
  QDomElement op = doc.documentElement().firstChildElement("Body").firstChildElement();
  EXPECT_EQ(op.localName(), "Op");
  EXPECT_EQ(op.firstChildElement("A").text(), "<&>");
  // An empty argument must still produce its element, with no content.
  EXPECT_FALSE(op.firstChildElement("B").isNull());
  // Input that is not XML at all counts as neither success nor fault.
  net::SoapReply bad = net::ParseSoapReply("not xml", "Op");
  EXPECT_FALSE(bad.ok);
  EXPECT_FALSE(bad.fault);
}

TEST(SoapClientTest, ReplyGivesResultOrFault) {
  const QByteArray head = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
  const QByteArray tail = "</s:Body></s:Envelope>";
  // For operation Op, the value sits in OpResult inside OpResponse, and its text 42 comes back as
  // the result.
  net::SoapReply ok = net::ParseSoapReply(head + "<OpResponse xmlns=\"urn:x\"><OpResult>42</OpResult></OpResponse>" + tail, "Op");
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.result, "42");
  net::SoapReply fault = net::ParseSoapReply(
      head + "<s:Fault><faultcode>s:Client</faultcode><faultstring>bad</faultstring></s:Fault>" + tail, "Op");
  EXPECT_TRUE(fault.fault);
  EXPECT_EQ(fault.faultCode, "s:Client");
  EXPECT_EQ(fault.faultString, "bad");
  // A body element that does not match the operation gives neither a result nor a fault.
  net::SoapReply other = net::ParseSoapReply(head + "<OtherResponse/>" + tail, "Op");
  EXPECT_FALSE(other.ok);
  EXPECT_FALSE(other.fault);
}

}  // namespace
