#pragma once
// The internet transfer control (Inet2): one HTTP GET at a time, on Qt Network.
//
// Execute starts the GET of an http or https address with a host (anything else is refused and
// nothing starts). The body goes to the sink as it arrives when one is set (nothing of it is held
// here), otherwise it is received into memory; at most MaxBytes of it either way. When the transfer
// ends StateChanged reports icResponseCompleted (a 2xx reply, the whole body received) or icError
// (no connection, the request time-out passed without data, a reply status outside 2xx, a body
// larger than MaxBytes), and GetChunk then hands the body out in chunks of the size asked for,
// an empty chunk at its end. ResponseCode is the reply's HTTP status (0 when there was none),
// ResponseInfo the reason for an error. Cancel stops a transfer; nothing is reported after it.
// Redirects are followed only within the address's origin (scheme, host and port): a redirect
// elsewhere ends the transfer as refused, and a redirect back to an address already visited, or
// more than kMaxRedirects of them, as a failed connection that says it was a loop. The limits
// below hold for the whole transfer, over all its redirects. A transfer ends at the overall time
// limit however slowly its data still comes, and as timed out when fewer than the minimum bytes arrive in any
// window of the minimum rate (a server that trickles), however fast it was before, or when at the
// end of a window its data has come at less than the minimum average since the start (a transfer
// that would take days).
//
// The network layer holds at most kReadBufferBytes of the body that the sink or GetChunk's
// buffer has not taken yet: it waits for them, so a download's memory does not grow with the
// speed of the server or the load of the machine.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

namespace platform {

class HttpTransfer : public QObject {
  Q_OBJECT
 public:
  enum State { icNone = 0, icRequesting = 5, icReceivingResponse = 7, icError = 11, icResponseCompleted = 12 };
  enum class Failure { None, Refused, Connection, Timeout, Status, TooLarge };
  static constexpr qint64 kReadBufferBytes = qint64{1} << 20;
  static constexpr qint64 kMinimumRateBytes = 16 * 1024;
  static constexpr int kMinimumRateWindowMs = 60000;
  static constexpr int kMaxRedirects = 20;

  explicit HttpTransfer(QObject* parent = nullptr);
  ~HttpTransfer() override;

  // Seconds a request may wait for the server to send anything (the old control's 60 by default).
  void SetRequestTimeout(int seconds) { timeoutMs_ = seconds > 0 ? seconds * 1000 : 0; }
  int RequestTimeout() const { return timeoutMs_ / 1000; }
  // Seconds the whole transfer may take (10 minutes by default; 0: no limit).
  void SetTotalTimeout(int seconds) { totalMs_ = seconds > 0 ? seconds * 1000 : 0; }
  // The slowest transfer that goes on: at least bytes in every window of ms milliseconds from the
  // start (kMinimumRateBytes in kMinimumRateWindowMs by default; bytes 0: no minimum).
  void SetMinimumRate(qint64 bytes, int ms) {
    minimumBytes_ = bytes;
    minimumWindowMs_ = ms;
  }
  // The slowest average from the start, in bytes a second, looked at at the end of each window of
  // the minimum rate (0, the default: none).
  void SetMinimumAverageRate(qint64 bytesPerSecond) { minimumAverage_ = bytesPerSecond; }
  void SetMaxBytes(qint64 bytes) { maxBytes_ = bytes; }
  // Takes each piece of the body in order as it arrives; a sink that answers false stops the
  // transfer, with nothing reported after it (as Cancel). An empty sink holds the body for GetChunk.
  using Sink = std::function<bool(const QByteArray&)>;
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  qint64 MaxBytes() const { return maxBytes_; }

  // Starts a GET of address, cancelling a transfer under way; false when the address is refused.
  bool Execute(const QString& address);
  void Cancel();
  bool StillExecuting() const { return reply_ != nullptr; }

  int ResponseCode() const { return status_; }
  QString ResponseInfo() const { return info_; }
  Failure LastFailure() const { return failure_; }
  // The next chunk of the received body, at most size bytes; empty at the end.
  QByteArray GetChunk(int size);

 signals:
  void StateChanged(int state);

 private:
  void request(const QUrl& url);
  // Follows the redirect the reply ended with, or ends the transfer where it may not go; false
  // when the reply is no redirect.
  bool redirect(QNetworkReply* reply);
  void onReadyRead();
  void onFinished();
  void fail(Failure why, const QString& info);

  QNetworkAccessManager* net_;
  QPointer<QNetworkReply> reply_;
  QObject* scope_ = nullptr;  // the timers of the transfer under way, over all its requests
  int timeoutMs_ = 60000;
  int totalMs_ = 600000;
  qint64 minimumBytes_ = kMinimumRateBytes;
  int minimumWindowMs_ = kMinimumRateWindowMs;
  qint64 windowStartBytes_ = 0;
  qint64 minimumAverage_ = 0;
  QElapsedTimer started_;
  QUrl origin_;
  QList<QUrl> visited_;  // the addresses this transfer has been at, to tell a loop of redirects
  qint64 maxBytes_ = qint64{64} << 20;
  Sink sink_;
  qint64 received_ = 0;
  QByteArray body_;
  qsizetype readPos_ = 0;
  int status_ = 0;
  QString info_;
  Failure failure_ = Failure::None;
};

}  // namespace platform
