#include "tests/support/self_signed_tls.h"

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace test_support {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ExtensionFree {
  void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};

void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("self-signed certificate: ") + what);
}

}  // namespace

TlsContext make_self_signed_tls_context() {
  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
  require(key != nullptr, "key");

  std::unique_ptr<X509, CertificateFree> certificate(X509_new());
  require(certificate != nullptr, "certificate");
  X509* cert = certificate.get();
  // Version value 2 means X.509 v3, which the subjectAltName extension requires.
  require(X509_set_version(cert, 2) == 1, "version");
  require(ASN1_INTEGER_set(X509_get_serialNumber(cert), 1) == 1, "serial");
  // Valid from an hour ago until a day from now, which tolerates small clock differences.
  require(X509_gmtime_adj(X509_getm_notBefore(cert), -3600) != nullptr, "not before");
  require(X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600) != nullptr, "not after");
  X509_NAME* name = X509_get_subject_name(cert);
  require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                                     0) == 1,
          "name");
  // Issuer equals subject, which makes the certificate self-signed.
  require(X509_set_issuer_name(cert, name) == 1, "issuer");
  // The name matches the address, so the only fault a client can find is the signer.
  std::unique_ptr<X509_EXTENSION, ExtensionFree> alt_name(
      X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1"));
  require(alt_name != nullptr && X509_add_ext(cert, alt_name.get(), -1) == 1, "alt name");
  require(X509_set_pubkey(cert, key.get()) == 1, "public key");
  require(X509_sign(cert, key.get(), EVP_sha256()) > 0, "signature");

  TlsContext context(SSL_CTX_new(TLS_server_method()));
  require(context != nullptr, "context");
  // The context keeps its own references to the certificate and key, so the local owners can free
  // theirs on return.
  require(SSL_CTX_use_certificate(context.get(), cert) == 1, "use certificate");
  require(SSL_CTX_use_PrivateKey(context.get(), key.get()) == 1, "use key");
  return context;
}

}  // namespace test_support
