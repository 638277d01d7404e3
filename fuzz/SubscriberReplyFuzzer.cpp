// The library's subscription reply: the input is URL-decoded and taken apart as the manager does
// with the page's form field. Faults beyond crashes: a decoding that grows the text or changes a
// text without escapes, lists of unequal length, a first field holding "/", a failure other than
// the malformed entry's error 5.
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "runtime/RuntimeError.h"
#include "tools/library/Catalyx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string encoded(reinterpret_cast<const char*>(data), size);
  const std::string reply = Catalyx::gfnURLDecode(encoded);
  if (reply.size() > encoded.size()) fuzz::Scratch::Fail("decoding grew the text");
  if (encoded.find_first_of("%+") == std::string::npos && reply != encoded)
    fuzz::Scratch::Fail("a text without escapes changed");
  std::string id;
  rt::Array1<std::string> folders, files, names;
  rt::Array1<int> sizes;
  try {
    Catalyx::gsbParseSubscriberReply(reply, id, folders, files, sizes, names);
  } catch (const rt::RuntimeError& e) {
    // 5: an entry without three "/"; 6: a size beyond 32 bits.
    if (e.number() != rt::errInvalidProcedureCall && e.number() != rt::errOverflow)
      fuzz::Scratch::Fail("the reply failed with another error");
  }
  const int n = folders.Count();
  if (files.Count() != n || sizes.Count() != n || names.Count() != n)
    fuzz::Scratch::Fail("the lists differ in length");
  for (int i = 1; i <= n; ++i)
    if (folders(i).find('/') != std::string::npos || files(i).find('/') != std::string::npos)
      fuzz::Scratch::Fail("a folder or file name holds a slash");
  if (id != "-1" && reply.find("<SID>" + id + "</SID>") == std::string::npos)
    fuzz::Scratch::Fail("the identity is not the text between its markers");
  return 0;
}
