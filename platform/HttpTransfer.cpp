#include "platform/HttpTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "platform/WebAddress.h"

namespace platform {

HttpTransfer::HttpTransfer(QObject* parent) : QObject(parent), net_(new QNetworkAccessManager(this)) {}

HttpTransfer::~HttpTransfer() { Cancel(); }

bool HttpTransfer::Execute(const QString& address) {
  Cancel();
  body_.clear();
  readPos_ = 0;
  received_ = 0;
  status_ = 0;
  info_.clear();
  failure_ = Failure::None;
  const QUrl url = CheckedWebAddress(address);
  if (!url.isValid()) {
    failure_ = Failure::Refused;
    info_ = QStringLiteral("Only http and https addresses can be fetched.");
    return false;
  }
  origin_ = url;
  visited_ = {url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments)};
  QObject* scope = new QObject(this);
  scope_ = scope;
  if (totalMs_ > 0) {
    QTimer::singleShot(totalMs_, scope, [this, scope] {
      if (scope == scope_)
        fail(Failure::Timeout, QStringLiteral("The transfer did not end within %1 seconds.").arg(totalMs_ / 1000));
    });
  }
  if ((minimumBytes_ > 0 || minimumAverage_ > 0) && minimumWindowMs_ > 0) {
    windowStartBytes_ = 0;
    started_.start();
    auto* window = new QTimer(scope);
    connect(window, &QTimer::timeout, this, [this, scope] {
      if (scope != scope_ || !reply_) return;
      // What the network layer holds but has not handed over yet counts as arrived.
      const qint64 arrived = received_ + reply_->bytesAvailable();
      if (minimumBytes_ > 0 && arrived - windowStartBytes_ < minimumBytes_) {
        fail(Failure::Timeout, QStringLiteral("The server sent fewer than %1 bytes in %2 seconds.")
                                   .arg(minimumBytes_)
                                   .arg(minimumWindowMs_ / 1000.0));
        return;
      }
      if (minimumAverage_ > 0 && arrived * 1000 < minimumAverage_ * started_.elapsed()) {
        fail(Failure::Timeout,
             QStringLiteral("The server sent fewer than %1 bytes a second on average.").arg(minimumAverage_));
        return;
      }
      windowStartBytes_ = arrived;
    });
    window->start(minimumWindowMs_);
  }
  request(url);
  // Reported from the event loop, as every later state is.
  QTimer::singleShot(0, scope, [this, scope] {
    if (scope == scope_) emit StateChanged(icRequesting);
  });
  return true;
}

void HttpTransfer::request(const QUrl& url) {
  QNetworkRequest request(url);
  // Redirects are followed here, a request for each: the network layer's own following, when each
  // redirect waits to be allowed, loses its way with a server that closes every connection (it
  // sends requests again and, after a few, ends with no answer at all).
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(timeoutMs_);
  QNetworkReply* reply = net_->get(request);
  reply->setReadBufferSize(kReadBufferBytes);
  reply_ = reply;
  connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
    if (reply != reply_) return;
    status_ = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maxBytes_)
      fail(Failure::TooLarge, QStringLiteral("The file is larger than %1 bytes.").arg(maxBytes_));
  });
  connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
    if (reply == reply_) onReadyRead();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    if (reply == reply_) onFinished();
  });
}

bool HttpTransfer::redirect(QNetworkReply* reply) {
  if (status_ != 301 && status_ != 302 && status_ != 303 && status_ != 307 && status_ != 308) return false;
  const QByteArray location = reply->rawHeader("Location");
  if (location.isEmpty()) return false;
  const QUrl to = reply->url().resolved(QUrl(QString::fromUtf8(location)));
  // The origin is checked where the transfer ends up, not only where it starts.
  const auto port = [](const QUrl& u) { return u.port(u.scheme().toLower() == QLatin1String("https") ? 443 : 80); };
  if (!to.isValid() || to.scheme().toLower() != origin_.scheme().toLower() ||
      to.host().toLower() != origin_.host().toLower() || port(to) != port(origin_)) {
    fail(Failure::Refused, QStringLiteral("The server sent the transfer to another address: %1").arg(to.toString()));
    return true;
  }
  const QUrl at = to.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
  if (visited_.contains(at)) {
    fail(Failure::Connection, QStringLiteral("The server sent the transfer in a loop, back to %1.").arg(to.toString()));
    return true;
  }
  if (visited_.size() > kMaxRedirects) {
    fail(Failure::Connection, QStringLiteral("The server sent the transfer on from address to address without "
                                             "end (more than %1 redirects).")
                                  .arg(kMaxRedirects));
    return true;
  }
  visited_ << at;
  reply_ = nullptr;
  reply->disconnect(this);
  reply->deleteLater();
  status_ = 0;
  request(to);
  return true;
}

void HttpTransfer::Cancel() {
  if (scope_) {
    scope_->deleteLater();
    scope_ = nullptr;
  }
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
}

void HttpTransfer::onReadyRead() {
  const QByteArray data = reply_->readAll();
  received_ += data.size();
  if (received_ > maxBytes_) {
    fail(Failure::TooLarge, QStringLiteral("The file is larger than %1 bytes.").arg(maxBytes_));
    return;
  }
  if (status_ != 0 && (status_ < 200 || status_ > 299)) return;  // an error page is no body
  if (!sink_) {
    body_ += data;
  } else if (!sink_(data)) {
    Cancel();
  }
}

void HttpTransfer::onFinished() {
  QNetworkReply* reply = reply_;
  status_ = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->bytesAvailable() > 0) {
    onReadyRead();
    if (!reply_) return;
  }
  const QNetworkReply::NetworkError error = reply->error();
  if (error == QNetworkReply::NoError && redirect(reply)) return;
  if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
    fail(Failure::Timeout, QStringLiteral("The server did not answer within %1 seconds.").arg(timeoutMs_ / 1000));
  } else if (status_ != 0 && (status_ < 200 || status_ > 299)) {
    fail(Failure::Status, QStringLiteral("The server answered %1 %2.")
                              .arg(status_)
                              .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
  } else if (error != QNetworkReply::NoError || status_ == 0) {
    fail(Failure::Connection, reply->errorString());
  } else {
    reply_ = nullptr;
    reply->deleteLater();
    scope_->deleteLater();
    scope_ = nullptr;
    emit StateChanged(icResponseCompleted);
  }
}

void HttpTransfer::fail(Failure why, const QString& info) {
  Cancel();
  body_.clear();
  readPos_ = 0;
  failure_ = why;
  info_ = info;
  emit StateChanged(icError);
}

QByteArray HttpTransfer::GetChunk(int size) {
  if (size <= 0 || readPos_ >= body_.size()) return {};
  const QByteArray chunk = body_.mid(readPos_, size);
  readPos_ += chunk.size();
  return chunk;
}

}  // namespace platform

// Its meta-object code is compiled here rather than with every other class of the library, so
// that a program that never transfers does not link the network library.
#include "moc_HttpTransfer.cpp"
