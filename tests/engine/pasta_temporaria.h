#pragma once
// A throw-away data folder for engine tests: created empty, removed with everything in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

class PastaTemporaria {
public:
    PastaTemporaria() {
        std::string modelo = (std::filesystem::temp_directory_path() / "motor_XXXXXX").string();
        if (!::mkdtemp(modelo.data())) throw std::runtime_error("não foi possível criar a pasta temporária");
        path_ = modelo;
    }
    ~PastaTemporaria() {
        std::error_code erro;
        std::filesystem::remove_all(path_, erro);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    const std::string& path() const { return path_; }
    std::filesystem::path caminho() const { return path_; }

private:
    std::string path_;
};

// The whole content of a file, as bytes.
inline std::string leArquivo(const std::filesystem::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
