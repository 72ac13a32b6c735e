// A validator on the header of a protocol that has none (cms): the compile
// must fail on the name, as a link with its archive fails on a stand-in.
#include CHECKLIB_HEADER  // the header of a protocol without validators

int main(int argc, char** argv) {
  checklib::Validator& in = checklib::startValidator(argc, argv);
  in.readEnd();
}
