#include "AvisoConexion.h"
#include "ConexionServidor.h"
#include "Conexiones.h"
#include "Entorno.h"
#include "Esquema.h"
#include "Mensajes.h"
#include "RegistroPruebas.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <sqlite3.h>

namespace {
QVariantList Orden(const QString& login, int autorizante = 0) {
    return {QDateTime(QDate(2026, 2, 3), QTime(8, 30)),
            4.0,
            QStringLiteral("Caja"),
            1,
            QStringLiteral("comentario"),
            QStringLiteral("Planta"),
            QStringLiteral("Normal"),
            1,
            1,
            1,
            autorizante,
            login};
}
} // namespace

class PruebaComandos : public QObject {
    Q_OBJECT
private slots:
    // A password written into the server address is refused before any connection is tried:
    // it would sit in clear in the settings. An unreachable server says so.
    void direccionDelServidorConContrasenaONoAlcanzable() {
        Mensajes::Limpiar();
        const QString nombre = QString::fromLatin1(kOrigenDeDatos);
        QVERIFY(
            CrearOrigenDeDatos(nombre, QStringLiteral("postgresql://ana:secreta@10.255.255.1/q")));
        QVERIFY(!AbrirConexion(nombre, QString()));
        QVERIFY(Mensajes::Mostrados().value(0).detalle.contains(QStringLiteral(".pgpass")));
        QVERIFY(!Mensajes::Mostrados().value(0).detalle.contains(QStringLiteral("secreta")));

        Mensajes::Limpiar();
        QVERIFY(CrearOrigenDeDatos(
            nombre, QStringLiteral("postgresql://ana@%2Fno%2Fexiste/q?connect_timeout=2")));
        QVERIFY(!AbrirConexion(nombre, QString()));
        QVERIFY2(Mensajes::Mostrados().value(0).detalle.startsWith(
                     QStringLiteral("No se puede conectar con el servidor")),
                 qPrintable(Mensajes::Mostrados().value(0).detalle));
        QVERIFY(!ConexionAbierta());
        Mensajes::Limpiar();
    }

    void ordenInsertarDevuelveSuNumeroYQuedaPendiente() {
        Entorno e;
        Recordset rs;
        QVERIFY(EjecutarComando(QStringLiteral("orden_insertar"), rs, Orden("ana")));
        QCOMPARE(rs.AbsolutePosition(), 1);
        const int id = rs.Campo(QStringLiteral("OrdId")).toInt();
        QVERIFY(id > 0);
        Recordset o = e.Sql(QStringLiteral("SELECT * FROM ordenes WHERE OrdId=?"), {id});
        QCOMPARE(o.Texto(QStringLiteral("OrdEstado")), QStringLiteral("Pendiente"));
        QCOMPARE(o.Texto(QStringLiteral("UsuLogin")), QStringLiteral("ana"));
        QCOMPARE(o.Campo(QStringLiteral("AutorizanteId")).toInt(), 0);
        QCOMPARE(o.Campo(QStringLiteral("OrdFecha")).toDateTime(),
                 QDateTime(QDate(2026, 2, 3), QTime(8, 30)));
        // The name is found without regard to case.
        QVERIFY(EjecutarComando(QStringLiteral("PRECIO_insertar"), rs,
                                {id, 1, QString(), 2.5, QStringLiteral("Pesos"), QString(),
                                 QDate(2026, 2, 3), QDate(2026, 3, 3), true}));
        QCOMPARE(e.Valor(QStringLiteral("SELECT PreAceptado FROM precios")).toBool(), true);
    }

    void actualizarYEliminarOrden() {
        Entorno e;
        const int id = e.Insertar("orden_insertar", Orden("ana"));
        e.Sql(QStringLiteral("UPDATE ordenes SET OrdEstado='En trámite', ProcesadoId=1"));
        QVariantList v = Orden("otro", 1);
        v.removeLast();
        v.prepend(id);
        v[2] = 9.5;
        e.Insertar("orden_actualizar", v);
        Recordset o = e.Sql(QStringLiteral("SELECT * FROM ordenes"));
        QCOMPARE(o.Campo(QStringLiteral("OrdCantidad")).toDouble(), 9.5);
        QCOMPARE(o.Campo(QStringLiteral("AutorizanteId")).toInt(), 1);
        QCOMPARE(o.Texto(QStringLiteral("UsuLogin")), QStringLiteral("ana"));
        QCOMPARE(o.Texto(QStringLiteral("OrdEstado")), QStringLiteral("En trámite"));

        e.Insertar("precio_Insertar", {id, 1, QString(), 1.0, QString(), QString(),
                                       QDate(2026, 1, 1), QDate(2026, 1, 1), 0});
        e.Insertar("orden_eliminar", {id});
        QCOMPARE(e.Valor(QStringLiteral("SELECT count(*) FROM ordenes")).toInt(), 0);
        QCOMPARE(e.Valor(QStringLiteral("SELECT count(*) FROM precios")).toInt(), 0);
    }

    void maestrosNuevosNoQuedanDesactivados() {
        Entorno e;
        e.Insertar("sector_insertar", {QStringLiteral("Compras")});
        e.Insertar("centrodecosto_insertar", {QStringLiteral("Planta")});
        e.Insertar("categoria_insertar", {QStringLiteral("Limpieza")});
        e.Proveedor(QStringLiteral("O'Brien"));
        QCOMPARE(e.Sql(QStringLiteral(
                           "select SecId,SecDescripcion from sectores where SecDesactivado=0"))
                     .RecordCount(),
                 1);
        QCOMPARE(e.Sql(QStringLiteral("select * from centrosdecosto where CenCosDesactivado=0"))
                     .RecordCount(),
                 1);
        QCOMPARE(e.Sql(QStringLiteral("SELECT * FROM CATEGORIAS WHERE CATDESACTIVADA=FALSE"))
                     .RecordCount(),
                 1);
        QCOMPARE(
            e.Sql(QStringLiteral("SELECT * FROM proveedores WHERE EmpDesactivado=0")).RecordCount(),
            1);
        e.Insertar("sector_actualizar", {QStringLiteral("1"), QStringLiteral("Compras"), 1});
        QCOMPARE(e.Valor(QStringLiteral("SELECT SecDesactivado FROM sectores")).toBool(), true);
        // Users: a ticked box may arrive as -1 (true) and is stored as 1.
        e.Insertar("usuario_actualizar",
                   {1, QStringLiteral("korva"), QString(), QStringLiteral("K"), -1, 0, 1, 0});
        QCOMPARE(e.Valor(QStringLiteral("SELECT UsuPuedeSolicitar FROM usuarios")).toInt(), 1);
    }

    void comandoFallidoLoDiceYNoDejaNadaAMedias() {
        Entorno e;
        Recordset rs;
        // A text where a number is declared.
        QVERIFY(!EjecutarComando(QStringLiteral("orden_eliminar"), rs, {QStringLiteral("abc")}));
        QCOMPARE(Mensajes::Mostrados().size(), 1);
        QVERIFY(Mensajes::UltimoTexto().startsWith(QStringLiteral("Error número: ")));
        Mensajes::Limpiar();

        // The engine refuses the second statement: the first one is undone too.
        const int id = e.Insertar("orden_insertar", Orden("ana"));
        e.Insertar("precio_Insertar", {id, 1, QString(), 1.0, QString(), QString(),
                                       QDate(2026, 1, 1), QDate(2026, 1, 1), 0});
        e.Rechazar("no_borrar", "BEFORE DELETE", "ordenes", nullptr, "orden protegida");
        QVERIFY(!EjecutarComando(QStringLiteral("orden_eliminar"), rs, {id}));
        const auto m = Mensajes::Mostrados();
        QCOMPARE(m.size(), 2);
        QVERIFY(m[0].texto.startsWith(QStringLiteral("Error número: ")));
        QVERIFY(m[0].texto.contains(QStringLiteral("\rorden protegida")));
        QCOMPARE(m[1].texto, QStringLiteral("Error número: orden protegida"));
        QCOMPARE(m[1].titulo, QStringLiteral("Quimbel"));
        QCOMPARE(e.Valor(QStringLiteral("SELECT count(*) FROM precios")).toInt(), 1);

        Mensajes::Limpiar();
        QVERIFY(!EjecutarComando(QStringLiteral("no_existe"), rs, {}));
        QVERIFY(!EjecutarComando(QStringLiteral("sector_insertar"), rs, {}));
        QVERIFY(!Mensajes::Mostrados().isEmpty());

        // A caller that goes on after a failed statement hears that its work was kept exactly
        // when it was: the server throws a spoilt transaction away at its COMMIT.
        bool confirmada = false;
        {
            Transaccion t;
            QVERIFY(EjecutarComando(QStringLiteral("sector_insertar"), rs,
                                    {QStringLiteral("Tras un error")}));
            QVERIFY(!AbrirRecordset(QStringLiteral("SELECT * FROM no_existe"), rs));
            confirmada = t.Confirmar();
        }
        QCOMPARE(confirmada, e.Valor(QStringLiteral("SELECT count(*) FROM sectores WHERE "
                                                    "SecDescripcion = 'Tras un error'"))
                                     .toInt() == 1);

        // The engine's refusal is described in Spanish, its own text kept for support. A person
        // of a protected server may not write the table at all; its owner's tools are told what
        // is missing.
        Mensajes::Limpiar();
        QVERIFY(!AbrirRecordset(QStringLiteral("INSERT INTO comandos (nombre) VALUES ('x')"), rs));
        if (Entorno::Protegida())
            QCOMPARE(Mensajes::UltimoTexto(),
                     QStringLiteral("Error número: 3\rNo tiene permiso para realizar esta "
                                    "operación en la base de datos. (permission denied for table "
                                    "comandos)"));
        Mensajes::Limpiar();
        {
            const Entorno::ComoDueno dueno;
            QVERIFY(
                !AbrirRecordset(QStringLiteral("INSERT INTO comandos (nombre) VALUES ('x')"), rs));
        }
        const QString motor =
            Entorno::EnServidor()
                ? QStringLiteral("null value in column \"parametros\" of "
                                 "relation \"comandos\" violates not-null "
                                 "constraint")
                : QStringLiteral("NOT NULL constraint failed: comandos.parametros");
        QCOMPARE(Mensajes::UltimoTexto(),
                 QStringLiteral("Error número: 1299\rFalta un dato obligatorio. (%1)").arg(motor));
    }

    // Each cause of a database that will not open leads its message with its own headline;
    // the full cause, with the engine's words, stays in the details.
    void archivoFaltanteNoSeCreaYAvisa() {
        using Tipo = FalloApertura::Tipo;
        Entorno e(false);
        const QString falta = e.Carpeta() + QStringLiteral("/no/existe.mdb");
        QList<Tipo> tipos;
        AlFallarConexion([&](const FalloApertura& f) {
            tipos << f.tipo;
            AvisarConexionFallida(f);
        });
        const auto noAbre = [](const QString& ruta) {
            return CrearOrigenDeDatos(QString::fromLatin1(kOrigenDeDatos), ruta) &&
                   !AbrirConexion(QString::fromLatin1(kOrigenDeDatos), QString());
        };
        QVERIFY(noAbre(falta));
        QVERIFY(!QFile::exists(falta));
        QCOMPARE(tipos, QList<Tipo>{Tipo::CarpetaInexistente});
        QCOMPARE(Mensajes::UltimoTexto(),
                 QStringLiteral("No existe la carpeta de la base de datos."));
        QCOMPARE(Mensajes::Mostrados().last().titulo, QStringLiteral("Atención"));
        QCOMPARE(Mensajes::Mostrados().last().icono, Mensajes::Icono::Informacion);
        // One text for the user, the cause for support.
        QCOMPARE(Mensajes::Mostrados().last().detalle,
                 QStringLiteral("No existe la carpeta «%1».")
                     .arg(QDir::toNativeSeparators(e.Carpeta() + QStringLiteral("/no"))));
        QVERIFY(noAbre(e.Carpeta() + QStringLiteral("/existe.mdb")));
        QCOMPARE(Mensajes::UltimoTexto(),
                 QStringLiteral("No se encuentra el archivo de la base de datos."));

        // Neither a file that is not a database nor a database without the schema will do.
        const QString texto = e.Carpeta() + QStringLiteral("/texto.mdb");
        QFile f(texto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        QVERIFY(noAbre(texto));
        QVERIFY2(Mensajes::Mostrados().last().detalle.contains(
                     QStringLiteral("El archivo no es una base de datos o está dañado.")),
                 qPrintable(Mensajes::Mostrados().last().detalle));
        QCOMPARE(Mensajes::UltimoTexto(),
                 QStringLiteral("La base de datos no se puede usar con esta versión del "
                                "programa."));
        const QString vacia = e.Carpeta() + QStringLiteral("/vacia.mdb");
        QVERIFY(QFile(vacia).open(QIODevice::WriteOnly));
        QVERIFY(noAbre(vacia));
        QCOMPARE(Mensajes::UltimoTexto(),
                 QStringLiteral("La base de datos está vacía: no tiene las tablas del "
                                "programa."));
        QCOMPARE(tipos, (QList<Tipo>{Tipo::CarpetaInexistente, Tipo::ArchivoInexistente,
                                     Tipo::NoUtilizable, Tipo::BaseVacia}));
        // Nor a file of this version that lacks one of its columns, in a table or in a view.
        const QString incompleta = e.Carpeta() + QStringLiteral("/incompleta.mdb");
        QString error;
        QVERIFY2(Esquema::Crear(incompleta, &error), qPrintable(error));
        sqlite3* db = Esquema::AbrirArchivo(incompleta, false, nullptr);
        QCOMPARE(sqlite3_exec(db,
                              "ALTER TABLE reglas DROP COLUMN ReglaActiva; DROP VIEW "
                              "v_precios_proveedores; CREATE VIEW v_precios_proveedores AS "
                              "SELECT PreId, OrdId FROM precios",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        QVERIFY(noAbre(incompleta));
        QCOMPARE(tipos.last(), Tipo::NoUtilizable);
        const QString detalle = Mensajes::Mostrados().last().detalle;
        QVERIFY2(
            detalle.contains(QStringLiteral("falta la columna reglas.ReglaActiva")) &&
                detalle.contains(QStringLiteral("falta la columna v_precios_proveedores.EmpId")),
            qPrintable(detalle));
        tipos.removeLast();

        if (Entorno::EnServidor()) {
            const QString base = QString::fromLocal8Bit(qgetenv("QUIMBEL_PRUEBAS_PG"));
            QVERIFY(noAbre(base + QStringLiteral("/quimbel_no_existe")));
            QCOMPARE(Mensajes::UltimoTexto(),
                     QStringLiteral("La base de datos indicada no existe en el servidor."));
            QVERIFY(
                noAbre(QStringLiteral("postgresql://postgres@%2Ftmp%2Fquimbel-sin-servidor/x")));
            QCOMPARE(Mensajes::UltimoTexto(),
                     QStringLiteral("No se puede conectar con el servidor de la base de datos."));
            QVERIFY(noAbre(base + QStringLiteral("/postgres")));
            QCOMPARE(Mensajes::UltimoTexto(),
                     QStringLiteral("La base de datos está vacía: no tiene las tablas del "
                                    "programa."));
            QCOMPARE(tipos.mid(4), (QList<Tipo>{Tipo::BaseInexistente, Tipo::ServidorInaccesible,
                                                Tipo::BaseVacia}));
        }
        // The trust-only test server never asks for a password: the server's own words for a
        // refused one, as libpq hands them over.
        const FalloApertura clave = ConexionServidor::Causa(
            QStringLiteral("postgresql://ana@servidor/quimbel"),
            QStringLiteral("connection to server at \"servidor\" (10.0.0.2), port 5432 failed: "
                           "FATAL:  password authentication failed for user \"ana\""));
        QCOMPARE(clave.tipo, Tipo::Acceso);
        QVERIFY(clave.causa.startsWith(QStringLiteral("El servidor rechazó el usuario «ana»")));
        QCOMPARE(TitularConexionFallida(clave.tipo),
                 QStringLiteral("El servidor de la base de datos no aceptó el usuario o la "
                                "contraseña."));
        // No password was checked: the server's access configuration has no line for this
        // workstation, which no password mends.
        QCOMPARE(ConexionServidor::Causa(
                     QStringLiteral("postgresql://servidor/quimbel"),
                     QStringLiteral("FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user "
                                    "\"ana@quimbel\", database \"quimbel\", no encryption"))
                     .tipo,
                 Tipo::NoAdmitido);
        AlFallarConexion({});

        QVERIFY(CrearOrigenDeDatos(QString::fromLatin1(kOrigenDeDatos), e.RutaBase()));
        QVERIFY(AbrirConexion(QString::fromLatin1(kOrigenDeDatos), QString()));
    }

    // Two workstations insert orders at the same time; each learns the number of its own order.
    void dosProcesosInsertanALaVez() {
        Entorno e;
        CerrarConexion();
        const QString herramienta =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/quimbel-db");
        QVERIFY(QFile::exists(herramienta));
        QList<QProcess*> procesos;
        for (int i = 0; i < 16; ++i) {
            auto* p = new QProcess(this);
            p->start(herramienta,
                     {QStringLiteral("ejecutar"), e.RutaBase(), QStringLiteral("orden_insertar"),
                      QStringLiteral("2026-01-01"), QStringLiteral("1"), QStringLiteral("u"),
                      QStringLiteral("1"), QString(), QString(), QStringLiteral("Normal"),
                      QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                      QStringLiteral("0"), QStringLiteral("p%1").arg(i)});
            procesos << p;
        }
        QMap<int, QString> numeros;
        for (int i = 0; i < procesos.size(); ++i) {
            QProcess* p = procesos[i];
            QVERIFY(p->waitForFinished(30000));
            QCOMPARE(p->exitCode(), 0);
            const QStringList lineas =
                QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'));
            QCOMPARE(lineas.value(0), QStringLiteral("OrdId"));
            numeros.insert(lineas.value(1).toInt(), QStringLiteral("p%1").arg(i));
        }
        QCOMPARE(numeros.size(), 16);
        QVERIFY(CrearOrigenDeDatos(QString::fromLatin1(kOrigenDeDatos), e.RutaBase()));
        QVERIFY(AbrirConexion(QString::fromLatin1(kOrigenDeDatos), QString()));
        for (auto it = numeros.cbegin(); it != numeros.cend(); ++it)
            QCOMPARE(
                e.Valor(QStringLiteral("SELECT UsuLogin FROM ordenes WHERE OrdId=?"), {it.key()})
                    .toString(),
                it.value());
    }

    // The demo follows the program's own rules: an authorised order has its accepted quote, and
    // only authorised orders get past "Pendiente".
    void demostracionRespetaLasReglasDelPrograma() {
        Entorno e(false);
        const QString ruta = e.Carpeta() + QStringLiteral("/demo.mdb");
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/quimbel-db"),
                {QStringLiteral("crear"), QStringLiteral("--demo"), ruta});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(CrearOrigenDeDatos(QString::fromLatin1(kOrigenDeDatos), ruta));
        QVERIFY(AbrirConexion(QString::fromLatin1(kOrigenDeDatos), QString()));
        QCOMPARE(e.Valor(QStringLiteral("SELECT count(*) FROM ordenes o WHERE AutorizanteId>0 AND "
                                        "NOT EXISTS (SELECT 1 FROM precios p WHERE "
                                        "p.OrdId=o.OrdId AND PreAceptado)"))
                     .toInt(),
                 0);
        QCOMPARE(e.Valor(QStringLiteral("SELECT count(*) FROM ordenes WHERE AutorizanteId=0 AND "
                                        "OrdEstado IN ('En trámite','Cumplida')"))
                     .toInt(),
                 0);
        QVERIFY(
            e.Valor(QStringLiteral("SELECT count(*) FROM ordenes WHERE AutorizanteId=0")).toInt() >
            0);
        // Each order has the history of its life: entered by its author, authorised by its
        // authoriser, taken to its state by the one who processed it, in that order and in the
        // past, all of it chained.
        // The orders `cuales` without a history line `linea` of their own.
        const auto sinLinea = [&e](const char* cuales, const char* linea) {
            return e
                .Valor(QStringLiteral("SELECT count(*) FROM ordenes o WHERE %1 AND NOT EXISTS "
                                      "(SELECT 1 FROM historial h WHERE h.HisOrdId=o.OrdId "
                                      "AND %2)")
                           .arg(QString::fromUtf8(cuales), QString::fromUtf8(linea)))
                .toInt();
        };
        QCOMPARE(sinLinea("1", "HisTipo='Alta' AND HisCampo='UsuLogin' AND HisLogin=o.UsuLogin"),
                 0);
        QCOMPARE(sinLinea("AutorizanteId>0", "HisTipo='Autorización' AND HisLogin=(SELECT "
                                             "UsuLogin FROM usuarios WHERE UsuId=o.AutorizanteId)"),
                 0);
        QCOMPARE(sinLinea("OrdEstado<>'Pendiente'",
                          "HisTipo='Estado' AND HisCampo='OrdEstado' AND HisNuevo=o.OrdEstado AND "
                          "HisLogin=(SELECT UsuLogin FROM usuarios WHERE UsuId=o.ProcesadoId)"),
                 0);
        QCOMPARE(e.Valor(QStringLiteral("SELECT count(*) FROM historial h WHERE EXISTS (SELECT 1 "
                                        "FROM historial a WHERE a.HisOrdId=h.HisOrdId AND "
                                        "a.HisId<h.HisId AND a.HisFecha>h.HisFecha)"))
                     .toInt(),
                 0);
        const QDateTime ahora = QDateTime::currentDateTime();
        QCOMPARE(e.Valor(QStringLiteral("SELECT count(*) FROM historial WHERE HisFecha>? OR "
                                        "HisFecha<?"),
                         {ahora.addSecs(60), ahora.addDays(-46)})
                     .toInt(),
                 0);
        QVERIFY(e.Valor(QStringLiteral("SELECT count(DISTINCT HisFecha) FROM historial")).toInt() >
                100);
        CerrarConexion();
        p.start(p.program(), {QStringLiteral("verificar"), ruta});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
    }
};

QUIMBEL_PRUEBA(PruebaComandos)
#include "PruebaComandos.moc"
