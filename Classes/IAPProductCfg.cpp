// Product records of the catalogue.
#include "IAPProductCfg.h"

#include "base/RefString.h"

using engine::RefString;

// Keeps a product's id and price as retained strings: the text setters wrap their argument in a
// new string and hand it to the pointer setters, and the destructor releases both.
IAPProductCfg* IAPProductCfg::create() {
  return engine::createAutoreleased<IAPProductCfg>();
}

IAPProductCfg::~IAPProductCfg() {
  engine::releaseAndClear(productID_);
  engine::releaseAndClear(price_);
}

void IAPProductCfg::setProductID(RefString* productId) {
  engine::assignRetained(productID_, productId);
}
void IAPProductCfg::setProductID(const char* productId) {
  setProductID(RefString::create(productId ? productId : ""));
}
void IAPProductCfg::setPrice(RefString* price) {
  engine::assignRetained(price_, price);
}
void IAPProductCfg::setPrice(const char* price) {
  setPrice(RefString::create(price ? price : ""));
}
