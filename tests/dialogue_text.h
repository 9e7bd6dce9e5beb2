// What the program prints and what a test types, written out here once for
// the tests that run it, independently of the program's own table.
#pragma once

#include <string>

inline const std::string reading = "************* Lettura dati del record ***************\n";
inline const std::string writing = "************* Scrittura dati del record ***************\n";
inline const std::string isbn = "Inserisci Isbn: ";
inline const std::string title = "Inserisci Titolo: ";
inline const std::string author = "Inserisci Autore: ";
inline const std::string publisher = "Inserisci Casa Editrice: ";
inline const std::string price = "Inserisci Prezzo: ";
inline const std::string pages = "Inserisci pagine: ";

// The four text fields of an ordinary record, a line each.
inline const std::string texts = "88-04\nTitolo\nAutore\nCasa\n";
