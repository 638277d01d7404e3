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
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setTransferTimeout(timeoutMs_);
  origin_ = url;
  QNetworkReply* reply = net_->get(request);
  reply->setReadBufferSize(kReadBufferBytes);
  reply_ = reply;
  // The origin is checked where the transfer ends up, not only where it starts.
  connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& to) {
    if (reply != reply_) return;
    const auto port = [](const QUrl& u) { return u.port(u.scheme().toLower() == QLatin1String("https") ? 443 : 80); };
    if (to.scheme().toLower() == origin_.scheme().toLower() && to.host().toLower() == origin_.host().toLower() &&
        port(to) == port(origin_))
      emit reply->redirectAllowed();
    else
      fail(Failure::Refused, QStringLiteral("The server sent the transfer to another address: %1").arg(to.toString()));
  });
  if (totalMs_ > 0) {
    QTimer::singleShot(totalMs_, reply, [this, reply] {
      if (reply == reply_)
        fail(Failure::Timeout, QStringLiteral("The transfer did not end within %1 seconds.").arg(totalMs_ / 1000));
    });
  }
  if ((minimumBytes_ > 0 || minimumAverage_ > 0) && minimumWindowMs_ > 0) {
    windowStartBytes_ = 0;
    started_.start();
    auto* window = new QTimer(reply);
    connect(window, &QTimer::timeout, this, [this, reply] {
      if (reply != reply_) return;
      // What the network layer holds but has not handed over yet counts as arrived.
      const qint64 arrived = received_ + reply->bytesAvailable();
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
  // Reported from the event loop, as every later state is.
  QTimer::singleShot(0, this, [this, reply] {
    if (reply == reply_) emit StateChanged(icRequesting);
  });
  return true;
}

void HttpTransfer::Cancel() {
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
