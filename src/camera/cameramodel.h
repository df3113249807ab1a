/*
 * Describes a camera model as a QObject with two separate classifications: the exact model and the
 * broader family it belongs to. The list of models fills both in through the constructor.
 */
#pragma once

#include "qmlmodels/propertyhelpers.h"

#include <QString>

// One camera model the application knows: its name, number, family and icon.
class CameraModel : public QObject
{
    Q_OBJECT
public:
    // The numbers follow neither release order nor list position: GoPro_Hero_7 is 18, after
    // VirtualCamera at 17. Look a model up by its id, never by using the number as a row.
    enum ModelId {
        NoModel = -1,
        GoPro_Hero_2 = 0,
        GoPro_Hero_3 = 1,
        GoPro_Hero_4 = 2,
        GoPro_Hero_4Session = 3,
        GoPro_Hero_5 = 4,
        GoPro_Hero_5Session = 5,
        GoPro_Hero_6 = 6,
        XiaomiYi = 7,
        XiaomiYi_4k = 8,
        XiaomiYi_4k_Plus = 9,
        RicohThetaS = 10,
        RicohThetaSC = 11,
        RicohThetaV = 12,
        GitupGit2 = 13,
        GoPro_Fusion = 14,
        GoPro_HeroPlus = 15,
        GoPro_Hero2018 = 16,
        VirtualCamera = 17,
        GoPro_Hero_7 = 18
    };
    Q_ENUM(ModelId)

    enum CameraBrand {
        CB_NoModel = -1,
        CB_GoProOldType = 0,
        // Covers more than its name says: the model list gives it to every GoPro row from Hero 4
        // to Hero 7, Hero+ and HERO (2018) included.
        CB_GoProHero4Type = 1,
        CB_XiaomiYiType = 2,
        CB_RicohThetaType = 3
    };
    Q_ENUM(CameraBrand)

private:
    LV_READONLY_PROPERTY(QString, name)
    LV_READONLY_PROPERTY(ModelId, modelId)
    LV_READONLY_PROPERTY(CameraBrand, cameraBrand)
    LV_READONLY_PROPERTY(QString, iconPath)

public:
    explicit CameraModel(QObject* parent = nullptr);
    CameraModel(const QString& name, ModelId modelId, CameraBrand cameraBrand, const QString& iconPath,
                QObject* parent = nullptr);
};

// Lets a ModelId travel inside a QVariant.
Q_DECLARE_METATYPE(CameraModel::ModelId)
