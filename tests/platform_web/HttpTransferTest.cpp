// The HTTP transfer against a server on 127.0.0.1.
#include "platform/HttpTransfer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <memory>

#include "tests/LocalHttpServer.h"

namespace {

using platform::HttpTransfer;
using Failure = HttpTransfer::Failure;

// Qt needs one application object before sockets and timers can work. The object keeps a reference
// to argc and the argv pointers for its whole life, so all three are static. It is created on the
// first call, shared by later callers and not deleted, which avoids teardown at an uncertain
// moment of process exit.
QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "platform_http_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* a = new QCoreApplication(argc, argv);
  return *a;
}

// The body is the same at each call, so a test can compare what arrived with a second bytes(n). As
// 37 is odd, 256 bytes in a row all differ: the first are 11, 48, 85, and byte 7 is 270 & 0xff =
// 14. A piece lost or shifted by fewer than 256 bytes therefore shows.
QByteArray bytes(int n) {
  QByteArray b(n, '\0');
  for (int i = 0; i < n; ++i) b[i] = char((i * 37 + 11) & 0xff);
  return b;
}

// The states in the order they were reported. end() gives -1 while there are none, so run can poll
// it from the start without touching an empty list.
struct Outcome {
  QList<int> states;
  int end() const { return states.isEmpty() ? -1 : states.last(); }
};

// Runs one transfer of path to its end and records its states.
Outcome run(HttpTransfer& t, const QString& address, int ms = 20000) {
  Outcome o;
  // Connected before Execute, so that the first state cannot be missed.
  QObject::connect(&t, &HttpTransfer::StateChanged, &t, [&](int s) { o.states << s; });
  // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function has
  // to return an Outcome.
  EXPECT_TRUE(t.Execute(address));
  // The result of the wait is not checked here: after a timeout the last state is not one of the
  // two end states, and the caller's comparison of end() fails.
  waitUntil([&] { return o.end() == HttpTransfer::icError || o.end() == HttpTransfer::icResponseCompleted; }, ms);
  // The lambda holds a reference to the local o, while t lives on in the caller and may run again.
  // Left connected, a later state would be written into a dead object.
  QObject::disconnect(&t, &HttpTransfer::StateChanged, &t, nullptr);
  return o;
}

// Drains the held body: an empty chunk marks its end, and each call takes its bytes out of the
// transfer. A second call on the same transfer thus gives an empty list.
QList<QByteArray> chunks(HttpTransfer& t) {
  QList<QByteArray> out;
  for (QByteArray c = t.GetChunk(1024); !c.isEmpty(); c = t.GetChunk(1024)) out << c;
  return out;
}

// Each test gets a server of its own, so routes and request counts start empty and no test sees
// those of another.
class HttpTransferTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so app_ must stay declared before
  // server: the application object has to exist before the server's sockets.
  HttpTransferTest() : app_(app()), server(std::make_unique<LocalHttpServer>()) {}
  // The check stands in SetUp because a fatal failure here makes the framework skip the test body;
  // without a listening server each later check would fail for the wrong reason.
  void SetUp() override { ASSERT_TRUE(server->listening()); }
  QCoreApplication& app_;
  std::unique_ptr<LocalHttpServer> server;
};

TEST_F(HttpTransferTest, GoodFileArrivesWholeIn1024ByteChunks) {
  // 3000 = 1024 + 1024 + 952, so the last chunk is a short one.
  const QByteArray body = bytes(3000);
  server->set("/f.mrw", 200, "application/octet-stream", body);
  HttpTransfer t;
  const Outcome o = run(t, server->url("/f.mrw"));
  ASSERT_EQ(o.end(), HttpTransfer::icResponseCompleted) << t.ResponseInfo().toStdString();
  EXPECT_EQ(o.states.first(), HttpTransfer::icRequesting);
  EXPECT_EQ(t.ResponseCode(), 200);
  EXPECT_EQ(t.LastFailure(), Failure::None);
  EXPECT_FALSE(t.StillExecuting());
  const QList<QByteArray> c = chunks(t);
  ASSERT_EQ(c.size(), 3);
  EXPECT_EQ(c[0].size(), 1024);
  EXPECT_EQ(c[1].size(), 1024);
  EXPECT_EQ(c[2].size(), 952);
  EXPECT_EQ(c[0] + c[1] + c[2], body);
  EXPECT_TRUE(t.GetChunk(1024).isEmpty());
}

TEST_F(HttpTransferTest, ASinkTakesTheBodyAsItArrivesAndCanStopIt) {
  const QByteArray body = bytes(200000);
  server->set("/f.mrw", 200, "application/octet-stream", body);
  HttpTransfer t;
  QByteArray taken;
  t.SetSink([&](const QByteArray& data) {
    taken += data;
    return true;
  });
  Outcome o = run(t, server->url("/f.mrw"));
  ASSERT_EQ(o.end(), HttpTransfer::icResponseCompleted) << t.ResponseInfo().toStdString();
  EXPECT_EQ(taken, body);
  EXPECT_TRUE(t.GetChunk(1024).isEmpty()) << "nothing of the body is held";

  // A sink that stops the transfer: nothing is reported after it.
  LocalHttpServer::Route endless;
  // 64 MiB, far more than the sink below accepts, so that the transfer can only end early by the
  // sink's answer.
  endless.endless = qint64{64} << 20;
  server->set("/endless", endless);
  qint64 seen = 0;
  t.SetSink([&](const QByteArray& data) {
    seen += data.size();
    // False, the order to stop, comes with the piece that brings the total to 1 MiB (1048576
    // bytes) or beyond.
    return seen < (1 << 20);
  });
  // run is no use here: it waits for an end state, and a transfer stopped by its sink reports
  // none. The states are recorded by hand and the wait below asks StillExecuting instead.
  QList<int> states;
  QObject::connect(&t, &HttpTransfer::StateChanged, &t, [&](int s) { states << s; });
  ASSERT_TRUE(t.Execute(server->url("/endless")));
  waitUntil([&] { return !t.StillExecuting(); }, 20000);
  // A condition that is never met just keeps events running for 200 ms, so that a state reported
  // late would still be recorded.
  waitUntil([] { return false; }, 200);
  EXPECT_FALSE(t.StillExecuting());
  EXPECT_GE(seen, 1 << 20);
  // Data comes in pieces of no fixed size, so the total may overshoot 1 MiB. The bound of 8 MiB
  // leaves room for that and still proves that the 64 MiB were not read through.
  EXPECT_LT(seen, 8 << 20);
  EXPECT_EQ(states, QList<int>{HttpTransfer::icRequesting});
}

TEST_F(HttpTransferTest, RepliesAndTheirOutcome) {
  struct Case {
    const char* what;
    int status;
    QByteArray type;
    QByteArray body;
    bool noLength;
    qint64 maxBytes;
    int endState;
    Failure failure;
  };
  const QByteArray errorPage = "<!DOCTYPE html>\n<html><body>Session expired</body></html>";
  const Case cases[] = {
      // An error page with status 200 is data: telling it from a file is the caller's rule.
      {"error page with 200", 200, "text/html", errorPage, false, 1 << 20, HttpTransfer::icResponseCompleted,
       Failure::None},
      {"empty body", 200, "text/plain", "", false, 1 << 20, HttpTransfer::icResponseCompleted, Failure::None},
      {"not found", 404, "text/html", errorPage, false, 1 << 20, HttpTransfer::icError, Failure::Status},
      {"server error", 500, "text/plain", "oops", false, 1 << 20, HttpTransfer::icError, Failure::Status},
      {"exactly the cap", 200, "application/octet-stream", bytes(1000), false, 1000,
       HttpTransfer::icResponseCompleted, Failure::None},
      {"over the cap, announced", 200, "application/octet-stream", bytes(1001), false, 1000, HttpTransfer::icError,
       Failure::TooLarge},
      {"over the cap, not announced", 200, "application/octet-stream", bytes(5000), true, 1000,
       HttpTransfer::icError, Failure::TooLarge},
      {"no length, under the cap", 200, "application/octet-stream", bytes(900), true, 1000,
       HttpTransfer::icResponseCompleted, Failure::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalHttpServer::Route r;
    r.status = c.status;
    r.contentType = c.type;
    r.body = c.body;
    r.noLength = c.noLength;
    // Replaces the route of the round before; the transfer is new in each round too, so no cap or
    // failure carries over.
    server->set("/x", r);
    HttpTransfer t;
    t.SetMaxBytes(c.maxBytes);
    const Outcome o = run(t, server->url("/x"));
    EXPECT_EQ(o.end(), c.endState) << t.ResponseInfo().toStdString();
    EXPECT_EQ(t.LastFailure(), c.failure);
    // The status is kept when the transfer fails after the reply's head: a body over the cap ends
    // in icError with code 200.
    EXPECT_EQ(t.ResponseCode(), c.status);
    QByteArray got;
    for (const QByteArray& chunk : chunks(t)) got += chunk;
    if (c.endState == HttpTransfer::icResponseCompleted) {
      EXPECT_EQ(got, c.body);
    } else {
      // A failed transfer hands out nothing, neither the page that came with a 404 nor the part of
      // a body that arrived before the cap was passed.
      EXPECT_TRUE(got.isEmpty());
      EXPECT_FALSE(t.ResponseInfo().isEmpty());
    }
  }
}

TEST_F(HttpTransferTest, OnlyHttpAndHttpsAddressesAreFetched) {
  server->set("/f", 200, "text/plain", "x");
  const QString refused[] = {
      "ftp://127.0.0.1:" + QString::number(server->port()) + "/f",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "http:///f",
      "127.0.0.1/f",
      "",
  };
  for (const QString& address : refused) {
    SCOPED_TRACE(address.toStdString());
    HttpTransfer t;
    int states = 0;
    // Connected before Execute to catch a state reported during the call itself; the 50 ms wait
    // further down catches one that was queued.
    QObject::connect(&t, &HttpTransfer::StateChanged, [&](int) { ++states; });
    EXPECT_FALSE(t.Execute(address));
    EXPECT_EQ(t.LastFailure(), Failure::Refused);
    EXPECT_FALSE(t.StillExecuting());
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(states, 0);
  }
  // The server is live and has /f, so a request made in spite of the refusal would be listed here.
  EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(HttpTransferTest, ServerThatNeverAnswersTimesOut) {
  LocalHttpServer::Route r;
  r.stall = true;
  server->set("/slow", r);
  HttpTransfer t;
  t.SetRequestTimeout(1);
  // The test waits up to 60 seconds, far beyond the transfer's own limit of 1 second, so that it
  // is the transfer that gives up and not the test.
  const Outcome o = run(t, server->url("/slow"), 60000);
  EXPECT_EQ(o.end(), HttpTransfer::icError);
  EXPECT_EQ(t.LastFailure(), Failure::Timeout);
  EXPECT_EQ(t.ResponseInfo(), "The server did not answer within 1 seconds.");
}

// A loop of redirects within the origin (a path to itself, two paths to each other) ends as one
// and says so, never as the status of the last redirect followed nor of an answer that never came.
TEST_F(HttpTransferTest, RedirectsAreFollowedOnlyWithinTheOrigin) {
  server->set("/f", 200, "text/plain", "file");
  server->set("/g", 200, "text/plain", "elsewhere");
  const QByteArray port = QByteArray::number(server->port());
  struct Case {
    const char* path;
    QByteArray location;
    int endState;
    Failure failure;
    QString says;
  };
  const QString loopBackTo = QStringLiteral("The server sent the transfer in a loop, back to %1.");
  const Case cases[] = {
      {"/same", "/f", HttpTransfer::icResponseCompleted, Failure::None, ""},
      {"/host", "http://localhost:" + port + "/g", HttpTransfer::icError, Failure::Refused, ""},
      {"/port", "http://127.0.0.1:1/g", HttpTransfer::icError, Failure::Refused, ""},
      {"/scheme", "https://127.0.0.1:" + port + "/g", HttpTransfer::icError, Failure::Refused, ""},
      {"/itself", "/itself", HttpTransfer::icError, Failure::Connection, loopBackTo.arg(server->url("/itself"))},
      {"/there", "/back", HttpTransfer::icError, Failure::Connection, loopBackTo.arg(server->url("/there"))},
      {"/fragment", "/fragment#part", HttpTransfer::icError, Failure::Connection,
       loopBackTo.arg(server->url("/fragment#part"))},
  };
  // The second half of the loop /there, /back, /there. The first half is set by its case in the
  // loop below.
  LocalHttpServer::Route back;
  back.status = 301;
  back.location = "/there";
  server->set("/back", back);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LocalHttpServer::Route r;
    r.status = 302;
    r.location = c.location;
    server->set(c.path, r);
    HttpTransfer t;
    EXPECT_EQ(run(t, server->url(c.path)).end(), c.endState) << t.ResponseInfo().toStdString();
    EXPECT_EQ(t.LastFailure(), c.failure);
    if (!c.says.isEmpty()) EXPECT_EQ(t.ResponseInfo(), c.says);
  }
  // Only /same leads to /f. The count of 1 for /back shows that the loop is noticed when /there
  // comes up again, before another round is requested.
  EXPECT_EQ(server->requestCount("/f"), 1);
  EXPECT_EQ(server->requestCount("/g"), 0);
  EXPECT_EQ(server->requestCount("/back"), 1);
}

// A chain of ever new addresses within the origin is followed to its end, however many servers
// on the way close their connection after each answer, up to the redirect limit and no further.
TEST_F(HttpTransferTest, AChainOfRedirectsIsFollowedUpToTheLimit) {
  // Taken from the class, so the cases on both sides of the limit move with it.
  const int limit = HttpTransfer::kMaxRedirects;
  struct Case {
    const char* prefix;
    int hops;  // redirects before the file
    int endState;
    QString says;
  };
  const Case cases[] = {
      {"/short", 5, HttpTransfer::icResponseCompleted, ""},
      {"/whole", limit, HttpTransfer::icResponseCompleted, ""},
      {"/long", limit + 1, HttpTransfer::icError,
       QStringLiteral("The server sent the transfer on from address to address without end (more than %1 "
                      "redirects).")
           .arg(limit)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const QString prefix = QString::fromLatin1(c.prefix);
    // Addresses 0 to hops - 1 each redirect to the next, and address hops serves the file. For
    // /short, with 5 hops, that is /short0 to /short4 and then the file at /short5. Even steps
    // answer 302 and odd ones 301, so both codes are followed in one chain.
    for (int i = 0; i < c.hops; ++i) {
      LocalHttpServer::Route r;
      r.status = i % 2 ? 301 : 302;
      r.location = (prefix + QString::number(i + 1)).toLatin1();
      server->set(prefix + QString::number(i), r);
    }
    server->set(prefix + QString::number(c.hops), 200, "text/plain", "the end");
    HttpTransfer t;
    const Outcome o = run(t, server->url(prefix + "0"));
    EXPECT_EQ(o.end(), c.endState) << t.ResponseInfo().toStdString();
    if (c.says.isEmpty()) {
      EXPECT_EQ(t.GetChunk(100), "the end");
      EXPECT_EQ(t.ResponseCode(), 200);
    } else {
      EXPECT_EQ(t.LastFailure(), Failure::Connection);
      EXPECT_EQ(t.ResponseInfo(), c.says);
    }
    // Address i is reached after i redirects. In the long chain the address numbered limit is
    // still requested, but its own redirect is one too many, so the file at limit + 1 has a count
    // of 0.
    for (int i = 0; i <= c.hops; ++i)
      EXPECT_EQ(server->requestCount(prefix + QString::number(i)), i <= limit ? 1 : 0) << i;
  }
}

TEST_F(HttpTransferTest, TransferThatTricklesEndsAtTheOverallLimit) {
  LocalHttpServer::Route r;
  r.body = QByteArray(2400, 'x');
  r.trickleMs = 25;  // a minute for the whole body, data every 25 ms
  server->set("/trickle", r);
  HttpTransfer t;
  // Longer than the overall limit of 1 second, and data keeps coming all the while, so the message
  // can only be that of the overall limit.
  t.SetRequestTimeout(5);
  t.SetTotalTimeout(1);
  EXPECT_EQ(run(t, server->url("/trickle"), 60000).end(), HttpTransfer::icError);
  EXPECT_EQ(t.LastFailure(), Failure::Timeout);
  EXPECT_EQ(t.ResponseInfo(), "The transfer did not end within 1 seconds.");
}

// The minimum rate ends a transfer whose data comes too slowly in any window, also after a fast
// start, and never one whose data keeps coming fast enough, however long it takes; the minimum
// average ends one that keeps the minimum in every window but comes too slowly on the whole.
TEST_F(HttpTransferTest, TheMinimumRatesCutATrickleButNotASteadyTransfer) {
  struct Case {
    const char* name;
    int atOnce, trickled, trickleMs;  // the body: so many bytes at once, then a byte every trickleMs
    // Checked over the window of 1000 ms set below. A byte every 25 ms gives 1000 / 25 = 40 bytes
    // a second, under the minimum of 80; a byte every 10 ms gives 100, over the minimum of 10.
    qint64 minimumBytes;              // in each second
    // With 0 no transfer can fall below the average, so those cases test the window alone. The
    // last case does the reverse: 100 bytes a second pass the window's 10 but not the average of
    // 1000.
    qint64 minimumAverage;            // bytes a second from the start
    const char* failed;               // the reason, empty for a transfer that ends whole
  } cases[] = {
      {"40 bytes a second, below the minimum", 0, 2400, 25, 80, 0, "The server sent fewer than 80 bytes in 1 seconds."},
      {"a fast first second, then a byte a second", 64 * 1024, 100, 1000, 1024, 0,
       "The server sent fewer than 1024 bytes in 1 seconds."},
      {"100 bytes a second over three seconds, above both", 0, 300, 10, 10, 50, ""},
      {"100 bytes a second, above the minimum, below the average", 0, 3000, 10, 10, 1000,
       "The server sent fewer than 1000 bytes a second on average."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalHttpServer::Route r;
    r.body = bytes(c.atOnce + c.trickled);
    r.trickleFrom = c.atOnce;
    r.trickleMs = c.trickleMs;
    server->set("/trickle", r);
    HttpTransfer t;
    t.SetMinimumRate(c.minimumBytes, 1000);
    t.SetMinimumAverageRate(c.minimumAverage);
    // Kept well above the one-second window, so that a slow case ends by its rate and gives the
    // message expected.
    t.SetRequestTimeout(30);
    QByteArray taken;
    t.SetSink([&](const QByteArray& data) {
      taken += data;
      return true;
    });
    const int end = run(t, server->url("/trickle"), 90000).end();
    // An empty reason marks the case that must arrive whole.
    if (!*c.failed) {
      EXPECT_EQ(end, HttpTransfer::icResponseCompleted) << t.ResponseInfo().toStdString();
      EXPECT_EQ(taken, r.body);
    } else {
      EXPECT_EQ(end, HttpTransfer::icError);
      EXPECT_EQ(t.LastFailure(), Failure::Timeout);
      EXPECT_EQ(t.ResponseInfo().toStdString(), c.failed);
      // The sink has been given data before the cut, so a caller with a sink must expect a partial
      // body from a failed transfer: at least the part sent at once, but not all of it.
      EXPECT_GE(taken.size(), c.atOnce);
      EXPECT_LT(taken.size(), r.body.size());
    }
  }
}

// A body that ends before the length its reply announced is a failed transfer, not a whole one.
TEST_F(HttpTransferTest, ABodyShorterThanItsAnnouncedLengthFails) {
  for (const bool sink : {false, true}) {
    SCOPED_TRACE(sink ? "into a sink" : "held");
    LocalHttpServer::Route r;
    r.body = bytes(3000);
    // The server promises 5000 bytes and ends after 3000.
    r.announced = 5000;
    server->set("/short", r);
    HttpTransfer t;
    if (sink) t.SetSink([](const QByteArray&) { return true; });
    EXPECT_EQ(run(t, server->url("/short")).end(), HttpTransfer::icError);
    EXPECT_EQ(t.LastFailure(), Failure::Connection);
    // The 3000 bytes that did arrive are not offered as a body. With a sink nothing is held in any
    // case.
    EXPECT_TRUE(chunks(t).isEmpty());
  }
}

TEST_F(HttpTransferTest, NoServerIsAConnectionFailure) {
  // Listening on port 0 lets the system choose a free port; once closed, that port has no listener
  // and the connection is refused.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 port = closed.serverPort();
  closed.close();
  HttpTransfer t;
  const Outcome o = run(t, QStringLiteral("http://127.0.0.1:%1/f.mrw").arg(port));
  EXPECT_EQ(o.end(), HttpTransfer::icError);
  EXPECT_EQ(t.LastFailure(), Failure::Connection);
  // No reply came, so there is no status to give.
  EXPECT_EQ(t.ResponseCode(), 0);
}

TEST_F(HttpTransferTest, CancelAndRestartReportOnlyTheLastTransfer) {
  LocalHttpServer::Route slow;
  slow.stall = true;
  server->set("/slow", slow);
  server->set("/b", 200, "text/plain", "second");
  HttpTransfer t;
  QList<int> states;
  QObject::connect(&t, &HttpTransfer::StateChanged, [&](int s) { states << s; });
  ASSERT_TRUE(t.Execute(server->url("/slow")));
  EXPECT_TRUE(t.StillExecuting());
  t.Cancel();
  EXPECT_FALSE(t.StillExecuting());
  waitUntil([] { return false; }, 200);
  // Not even icRequesting is reported: no events ran between Execute and Cancel, so the state is
  // not sent from within Execute, and Cancel drops it.
  EXPECT_TRUE(states.isEmpty());

  ASSERT_TRUE(t.Execute(server->url("/slow")));
  // Started while the first is still running, without a Cancel. The new transfer takes its place,
  // and the single icRequesting expected below belongs to /b.
  ASSERT_TRUE(t.Execute(server->url("/b")));
  ASSERT_TRUE(waitUntil([&] { return states.contains(HttpTransfer::icResponseCompleted); }));
  // Time for a late report of the replaced transfer to show up.
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(states, (QList<int>{HttpTransfer::icRequesting, HttpTransfer::icResponseCompleted}));
  EXPECT_EQ(t.GetChunk(1024), QByteArray("second"));
}

}  // namespace
